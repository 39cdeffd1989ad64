/*
 * Tests the frequency axis and the bin choices behind the spectrogram's rows. Positions run from 0
 * to 1: linearly from 0 Hz, or logarithmically from kLowestLogHz, up to the Nyquist frequency.
 * rowBand splits the axis into pixel rows, and binLayout stacks FFT tiers in which each lower
 * octave comes from a frame twice as long. binsForBand picks the half-open bin range behind a
 * row's band, and loudestIn takes the peak of that range. Tick tests check label spacing, order
 * and short labels.
 */
#include "audio/ui/FrequencyAxis.h"
#include "audio/ui/AxisTicks.h"
#include "audio/ui/BinMapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace audio::ui {
namespace {

// Half of the spectrogram's 22050 Hz analysis rate.
constexpr double kNyquist = 11025.0;

struct AxisPoint {
    FrequencyScale scale;
    double hz;
    double position;
};

void PrintTo(const AxisPoint& p, std::ostream* out) {
    *out << (p.scale == FrequencyScale::Linear ? "linear " : "log ") << p.hz << " Hz at "
         << p.position;
}

class AxisMapping : public testing::TestWithParam<AxisPoint> {};

TEST_P(AxisMapping, MapsBothWays) {
    const FrequencyAxis axis = frequencyAxis(GetParam().scale, kNyquist);
    EXPECT_NEAR(axis.positionOf(GetParam().hz), GetParam().position, 1e-9);
    // The frequency tolerance is relative, because log-axis values span several orders of
    // magnitude.
    EXPECT_NEAR(axis.frequencyAt(GetParam().position), GetParam().hz, 1e-6 * GetParam().hz + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    EndsAndMiddles, AxisMapping,
    testing::Values(AxisPoint{FrequencyScale::Linear, 0.0, 0.0},
                    AxisPoint{FrequencyScale::Linear, kNyquist / 2, 0.5},
                    AxisPoint{FrequencyScale::Linear, kNyquist, 1.0},
                    AxisPoint{FrequencyScale::Logarithmic, kLowestLogHz, 0.0},
                    // The geometric mean sits halfway up a logarithmic axis.
                    AxisPoint{FrequencyScale::Logarithmic, std::sqrt(kLowestLogHz* kNyquist), 0.5},
                    AxisPoint{FrequencyScale::Logarithmic, kNyquist, 1.0},
                    // Each octave takes the same share.
                    AxisPoint{FrequencyScale::Logarithmic, 2 * kLowestLogHz,
                              std::log(2.0) / std::log(kNyquist / kLowestLogHz)}));

TEST(FrequencyAxis, LogarithmicAxisPutsSilenceInfinitelyLow) {
    const FrequencyAxis axis = frequencyAxis(FrequencyScale::Logarithmic, kNyquist);
    // On a log axis 0 Hz maps to minus infinity, and 10 Hz, being below kLowestLogHz, lands below
    // position 0.
    EXPECT_EQ(axis.positionOf(0.0), -std::numeric_limits<double>::infinity());
    EXPECT_LT(axis.positionOf(10.0), 0.0);
}

TEST(FrequencyAxis, RowsTileTheAxisFromTopToBottom) {
    for (FrequencyScale scale : {FrequencyScale::Linear, FrequencyScale::Logarithmic}) {
        const FrequencyAxis axis = frequencyAxis(scale, kNyquist);
        constexpr int kRows = 231;
        // Row 0 is the top of the axis and the last row the bottom; rows meet exactly, with no
        // gaps or overlaps, and each middle lies strictly inside its row.
        EXPECT_DOUBLE_EQ(rowBand(axis, 0, kRows).highHz, axis.highHz);
        EXPECT_DOUBLE_EQ(rowBand(axis, kRows - 1, kRows).lowHz, axis.lowHz);
        for (int row = 0; row + 1 < kRows; ++row) {
            const FrequencyBand above = rowBand(axis, row, kRows);
            const FrequencyBand below = rowBand(axis, row + 1, kRows);
            ASSERT_DOUBLE_EQ(below.highHz, above.lowHz) << "row " << row;
            ASSERT_GT(above.middleHz, above.lowHz);
            ASSERT_LT(above.middleHz, above.highHz);
        }
    }
}

// The spectrogram's own numbers: 512 samples at 22050 Hz, frames up to 4096 behind them.
const BinLayout kLayout = binLayout(22050.0, 512, 4096);

TEST(BinMapping, EachOctaveFurtherDownUsesAFrameTwiceAsLong) {
    ASSERT_EQ(kLayout.tiers.size(), 4u);
    EXPECT_EQ(kLayout.displayBins(), 256);
    // 22050 / 512 = 43.07 Hz; its handover is 8 × 43.07 = 344.5 Hz, the next tier (1024) has 21.53
    // Hz bins from 172.3 Hz, then 2048 from 86.1 Hz, and 4096 at 5.38 Hz takes everything below.
    EXPECT_NEAR(kLayout.tiers[0].binHz, 43.07, 0.01);
    for (std::size_t t = 1; t < kLayout.tiers.size(); ++t) {
        const BinLayout::Tier& shorter = kLayout.tiers[t - 1];
        const BinLayout::Tier& tier = kLayout.tiers[t];
        EXPECT_EQ(tier.fftLength, 2 * shorter.fftLength);
        // A tier takes over where the one before would give fewer than 8 bins per octave.
        EXPECT_NEAR(shorter.fromHz, 8 * shorter.binHz, 1e-9);
        // Tiers sit end to end in one column, each tier's bins starting where the previous tier's
        // end.
        EXPECT_EQ(tier.offset, shorter.offset + shorter.bins);
        EXPECT_GE((tier.bins - 1) * tier.binHz, 2 * shorter.fromHz) << "an octave to spare";
    }
    EXPECT_NEAR(kLayout.tiers.back().binHz, 5.38, 0.01);
    EXPECT_EQ(kLayout.tiers.back().fromHz, 0.0) << "the longest frame serves all the rest";
    // Without a longest frame, a single tier covers the whole axis.
    EXPECT_EQ(binLayout(22050.0, 512).tiers.size(), 1u);
}

// Index of bin k of tier t in a column.
int at(int tier, int k) {
    return kLayout.tiers[static_cast<std::size_t>(tier)].offset + k;
}

struct BandCase {
    const char* what;
    FrequencyBand band;
    bool available;
    // A half-open bin range: {10, 12} means bins 10 and 11.
    BinRange expected;
};

void PrintTo(const BandCase& c, std::ostream* out) {
    *out << c.what;
}

class BandBins : public testing::TestWithParam<BandCase> {};

TEST_P(BandBins, PicksTheBinsWhoseCentresLieInside) {
    EXPECT_EQ(binsForBand(kLayout, GetParam().band, GetParam().available), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BandBins,
    testing::Values(
        // Bins 10 (430.7 Hz) and 11 (473.8 Hz) lie in 420..480 Hz.
        BandCase{"two display bins", {420.0, 480.0, 450.0}, true, {10, 12}},
        // No centre lies in 440..460 Hz: the bin nearest 450 Hz is 10.
        BandCase{"narrow band takes the nearest", {440.0, 460.0, 450.0}, true, {10, 11}},
        // Below 344.5 Hz the 1024-sample frame: bins 10 (215.3 Hz) .. 11 (236.9 Hz).
        BandCase{"the next octave down", {200.0, 240.0, 220.0}, true, {at(1, 10), at(1, 12)}},
        // Below 86 Hz the 4096-sample frame: bins 9 (48.4 Hz) .. 11 (59.2 Hz).
        BandCase{
            "low band from the longest frame", {45.0, 60.0, 52.0}, true, {at(3, 9), at(3, 12)}},
        BandCase{"low band without the longer frames", {45.0, 60.0, 52.0}, false, {1, 2}},
        BandCase{
            "above Nyquist clamps to the last bin", {12000.0, 13000.0, 12500.0}, true, {255, 256}}),
    [](const auto& info) {
        std::string name = info.param.what;
        // GoogleTest names may not contain spaces.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(BinMapping, LoudestIgnoresNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> levels{-50.0f, nan, -20.0f, nan};
    EXPECT_EQ(loudestIn(levels, {0, 3}), -20.0f);
    // A range holding only NaN gives minus infinity.
    EXPECT_EQ(loudestIn(levels, {1, 2}), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(loudestIn(levels, {2, 99}), -20.0f) << "a range past the end is cut short";
}

std::vector<QString> labels(const std::vector<AxisTick>& ticks) {
    std::vector<QString> out;
    for (const AxisTick& tick : ticks) {
        if (!tick.label.isEmpty()) {
            out.push_back(tick.label);
        }
    }
    return out;
}

// Labelled ticks never closer than asked, every tick on the axis, in rising order.
void expectWellSpaced(const std::vector<AxisTick>& ticks, double length, double spacing) {
    // The starting values let the first label pass the spacing check and a first tick at 0 pass
    // the rising check.
    double previousLabel = -1e9;
    double previous = -1.0;
    for (const AxisTick& tick : ticks) {
        EXPECT_GE(tick.position, -1e-9);
        EXPECT_LE(tick.position, 1.0 + 1e-9);
        EXPECT_GT(tick.position, previous);
        previous = tick.position;
        if (!tick.label.isEmpty()) {
            // Spacing is measured in pixels: position times axis length.
            EXPECT_GE(tick.position * length - previousLabel, spacing - 1e-6) << tick.hz;
            previousLabel = tick.position * length;
        }
    }
}

TEST(AxisTicks, LinearAxisGetsRoundStepsThatFit) {
    const FrequencyAxis axis = frequencyAxis(FrequencyScale::Linear, kNyquist);
    const auto roomy = frequencyTicks(axis, 639, 22);
    expectWellSpaced(roomy, 639, 22);
    EXPECT_EQ(labels(roomy).front(), "0");
    // With 11025 Hz over 639 pixels a 500 Hz step is about 29 px apart (at least 22); 200 Hz would
    // be about 11.6 px.
    EXPECT_EQ(labels(roomy)[1], "500");
    EXPECT_EQ(labels(roomy).back(), "11k");

    const auto cramped = frequencyTicks(axis, 231, 22);
    expectWellSpaced(cramped, 231, 22);
    // Over 231 pixels 1000 Hz would be about 20.95 px, too close, so labels step by 2k (about 41.9
    // px).
    EXPECT_EQ(labels(cramped)[1], "2k");
}

TEST(AxisTicks, LogarithmicAxisLabelsDecadesThenTwosAndFives) {
    const FrequencyAxis axis = frequencyAxis(FrequencyScale::Logarithmic, kNyquist);
    const auto roomy = frequencyTicks(axis, 231, 22);
    expectWellSpaced(roomy, 231, 22);
    EXPECT_EQ(labels(roomy),
              (std::vector<QString>{"20", "50", "100", "200", "500", "1k", "2k", "5k", "10k"}));
    EXPECT_GT(roomy.size(), labels(roomy).size()) << "unlabelled ticks between";

    const auto cramped = frequencyTicks(axis, 70, 22);
    expectWellSpaced(cramped, 70, 22);
    // In 70 pixels only the decades fit.
    EXPECT_EQ(labels(cramped), (std::vector<QString>{"100", "1k", "10k"}));
}

TEST(AxisTicks, LevelTicksRunFromFullScaleToTheBottomOfTheRange) {
    for (int range : {60, 90, 120}) {
        for (double length : {79.0, 231.0, 639.0}) {
            const std::vector<int> ticks = levelTicks(range, length, 22);
            ASSERT_GE(ticks.size(), 2u);
            EXPECT_EQ(ticks.front(), 0);
            EXPECT_EQ(ticks.back(), -range) << range << " dB over " << length;
            const int step = ticks[0] - ticks[1];
            // The gap in pixels is step × length / range; with only the two end ticks no gap is
            // required.
            EXPECT_TRUE(ticks.size() == 2 || step * length / range >= 22);
        }
    }
}

TEST(AxisTicks, LabelsAreShort) {
    // Values of 1000 and above are written in thousands with a "k", keeping one decimal where
    // needed (2500 → "2.5k").
    EXPECT_EQ(tickLabel(20), "20");
    EXPECT_EQ(tickLabel(500), "500");
    EXPECT_EQ(tickLabel(1000), "1k");
    EXPECT_EQ(tickLabel(2500), "2.5k");
    EXPECT_EQ(tickLabel(20000), "20k");
}

} // namespace
} // namespace audio::ui
