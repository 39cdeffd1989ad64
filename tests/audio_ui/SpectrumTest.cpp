/*
 * Tests how SpectrumBars turns per-bin dB levels into bar heights, and how renderSpectrum draws
 * those heights. Levels come either as flat vectors or from an FftAnalyser frame of a bin-centred
 * sine. Height tests cover the default gain and range, and a decay that falls by a fixed step per
 * update while a louder frame lifts the bar at once. Rendering tests read lit pixels from the
 * bottom up to check bar height and position, inactive colours, the colour split and degenerate
 * sizes.
 */
#include "audio/ui/FftAnalyser.h"
#include "audio/ui/SpectrumBars.h"
#include "audio/ui/SpectrumRenderer.h"

#include "ImageProbe.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <vector>

namespace audio::ui {
namespace {

constexpr int kFftLength = 256;
// A 256-point FFT at 44100 Hz gives 128 bins.
constexpr int kBins = kFftLength / 2;
constexpr double kRate = 44100.0;
// Five pixels per bin: one 4 px bar per bin.
const QSize kSize(5 * kBins, 89);

std::vector<float> levels(float db) {
    return std::vector<float>(kBins, db);
}

// One analysed frame of a sine centred on `bin`, passed through a single update of
// default-settings bars.
SpectrumBars barsForSine(int bin, float amplitude) {
    FftAnalyser analyser(kFftLength);
    std::vector<float> db(kBins);
    analyser.magnitudesDb(
        test::sine(test::binFrequency(bin, kFftLength, kRate), kRate, kFftLength, amplitude), db);
    SpectrumBars bars;
    bars.update(db);
    return bars;
}

struct LevelToHeight {
    float levelDb;
    float height;
};

void PrintTo(const LevelToHeight& c, std::ostream* out) {
    *out << c.levelDb << " dB -> " << c.height;
}

class SpectrumScale : public testing::TestWithParam<LevelToHeight> {};

// Defaults: +3 dB gain, the height spanning 20 steps of 3 dB below full scale.
TEST_P(SpectrumScale, GainAndVerticalScaleMapLevelsToHeights) {
    SpectrumBars bars;
    bars.update(levels(GetParam().levelDb));
    EXPECT_NEAR(bars.heights()[0], GetParam().height, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, SpectrumScale,
    testing::Values(LevelToHeight{-3.0f, 1.0f}, LevelToHeight{0.0f, 1.0f},
                    LevelToHeight{-33.0f, 0.5f}, LevelToHeight{-48.0f, 0.25f},
                    LevelToHeight{-63.0f, 0.0f}, LevelToHeight{-120.0f, 0.0f},
                    LevelToHeight{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                    LevelToHeight{std::numeric_limits<float>::infinity(), 1.0f},
                    LevelToHeight{-std::numeric_limits<float>::infinity(), 0.0f}));

TEST(SpectrumBars, JumpsUpAtOnceThenFallsByDecayPerUpdate) {
    SpectrumBars bars;
    // Decay is a percentage of full height lost on each update.
    const float step = bars.settings().decay / 100.0f;

    bars.update(levels(0.0f));
    EXPECT_FLOAT_EQ(bars.heights()[0], 1.0f);

    float expected = 1.0f;
    // Silent frames are fed until the expected height reaches zero, so the fall is checked at
    // every step, including the clamp at the floor.
    while (expected > 0.0f) {
        bars.update(levels(-120.0f));
        expected = std::max(0.0f, expected - step);
        ASSERT_NEAR(bars.heights()[0], expected, 1e-5f);
    }

    // A louder frame mid-fall lifts the bar straight to its level.
    bars.update(levels(-33.0f));
    EXPECT_NEAR(bars.heights()[0], 0.5f, 1e-5f);
}

TEST(SpectrumRenderer, LouderSineDrawsTallerBars) {
    int previous = 0;
    for (float amplitude : {0.01f, 0.1f, 1.0f}) {
        // All three amplitudes sit on bin 20. Full amplitude must light every one of the 89 rows.
        const QImage image = renderSpectrum(barsForSine(20, amplitude), kSize, {}, true);
        const int tallest = test::tallestLitColumn(image);
        EXPECT_GT(tallest, previous) << "amplitude " << amplitude;
        previous = tallest;
    }
    EXPECT_EQ(previous, kSize.height());
}

TEST(SpectrumRenderer, SinePeaksInItsOwnBar) {
    for (int bin : {3, 40, 101}) {
        const QImage image = renderSpectrum(barsForSine(bin, 0.5f), kSize, {}, true);
        int tallestX = 0;
        int tallestHeight = -1;
        for (int x = 0; x < image.width(); ++x) {
            int height = 0;
            for (int y = image.height() - 1; y >= 0 && test::isLit(image.pixel(x, y)); --y) {
                ++height;
            }
            if (height > tallestHeight) {
                tallestHeight = height;
                tallestX = x;
            }
        }
        // Each bin has a 5-pixel slot, so x / 5 gives the bin a column belongs to.
        EXPECT_EQ(tallestX / (kSize.width() / kBins), bin);
    }
}

TEST(SpectrumRenderer, SilenceLightsNothing) {
    SpectrumBars bars;
    bars.update(levels(FftAnalyser::kFloorDb));
    EXPECT_EQ(test::litPixelCount(renderSpectrum(bars, kSize, {}, true)), 0);
}

// An inactive view draws full bars with no white pixels, in the inactive colour instead.
TEST(SpectrumRenderer, InactiveDrawsWithoutWhite) {
    SpectrumBars bars;
    bars.update(levels(0.0f));
    const SpectrumSettings settings;
    const QImage image = renderSpectrum(bars, kSize, settings, false);

    EXPECT_EQ(test::pixelsOfColour(image, Qt::white), 0);
    EXPECT_GT(test::pixelsOfColour(image, settings.inactive1Color), 0);
}

TEST(SpectrumRenderer, BarColourChangesAtPoint2) {
    SpectrumSettings settings;
    settings.bar1Color = Qt::green;
    settings.bar2Color = Qt::red;
    SpectrumBars bars(settings);
    bars.update(levels(0.0f));
    // The image is 100 rows tall, so rows map directly to percent of full height.
    const QImage image = renderSpectrum(bars, QSize(kSize.width(), 100), settings, true);

    // point2 = 75: the lowest 75 rows are bar1, the top 25 rows bar2.
    EXPECT_EQ(image.pixelColor(0, 99), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(0, 25), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(0, 24), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
}

TEST(SpectrumRenderer, NarrowViewMergesBinsKeepingTheLoudest) {
    // A 64-pixel width must merge the 128 bins into fewer bars. The full-scale peak at bin 101
    // still fills all 40 rows, so merging keeps the loudest bin.
    const QImage image = renderSpectrum(barsForSine(101, 1.0f), QSize(64, 40), {}, true);
    EXPECT_EQ(test::tallestLitColumn(image), 40);
}

TEST(SpectrumRenderer, DegenerateSizesDoNotCrash) {
    for (QSize size : {QSize(0, 0), QSize(1, 1), QSize(3, 89), QSize(600, 1)}) {
        // Even widths narrower than one bar, and one-row heights, must return an image of exactly
        // the requested size.
        EXPECT_EQ(renderSpectrum(barsForSine(10, 1.0f), size, {}, true).size(), size);
    }
}

} // namespace
} // namespace audio::ui
