/*
 * Tests renderOscilloscope on a 600×101 image, where row 50 is the centre line, row 0 full
 * positive and row 100 full negative. Louder sines must light more rows, silence or no samples
 * only the centre row, and an inactive style must draw in its own colour with no white. A
 * one-sample click must survive column averaging, NaN, infinite or huge samples must clip to the
 * centre or an edge, and empty or one-pixel sizes must still return an image of the requested
 * size.
 */
#include "audio/ui/OscilloscopeRenderer.h"

#include "ImageProbe.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <ostream>

#include <limits>
#include <vector>

namespace audio::ui {
namespace {

const QSize kSize(600, 101);
// 101 rows give an exact middle row.
constexpr int kCentreRow = 50;
constexpr double kRate = 44100.0;
constexpr int kSamples = 512;

std::vector<float> tone(float amplitude) {
    return test::sine(1000.0, kRate, kSamples, amplitude);
}

TEST(Oscilloscope, LouderSineDrawsATallerTrace) {
    int previousRows = 0;
    for (float amplitude : {0.1f, 0.4f, 0.9f}) {
        const QImage image = renderOscilloscope(tone(amplitude), kSize, {});
        const int rows = test::litRowCount(image);
        EXPECT_GT(rows, previousRows) << "amplitude " << amplitude;
        previousRows = rows;
    }
    // At 0.9 the trace spans about 90% of the height.
    EXPECT_NEAR(previousRows, 0.9 * kSize.height(), 3);
}

TEST(Oscilloscope, SilenceAndNoSamplesLightOnlyTheCentreLine) {
    for (const auto& samples : {std::vector<float>(kSamples, 0.0f), std::vector<float>{}}) {
        const QImage image = renderOscilloscope(samples, kSize, {});
        EXPECT_EQ(test::litRowCount(image), 1);
        EXPECT_TRUE(test::isLit(image.pixel(kSize.width() / 2, kCentreRow)));
    }
}

TEST(Oscilloscope, InactiveDrawsTheTraceWithoutWhite) {
    OscilloscopeStyle style;
    style.active = false;
    for (const auto& samples : {tone(0.9f), std::vector<float>{}}) {
        const QImage image = renderOscilloscope(samples, kSize, style);
        EXPECT_EQ(test::pixelsOfColour(image, Qt::white), 0);
        EXPECT_GT(test::pixelsOfColour(image, style.inactive), 0);
    }
}

TEST(Oscilloscope, ClickShorterThanAColumnStaysVisible) {
    // Seven samples per column: the trace follows column means, the envelope keeps the peak.
    std::vector<float> samples(4200, 0.0f);
    // 4200 samples over 600 columns is 7 per column; sample 2101 falls in column 300, whose mean
    // is only 1/7, so the peak must reach row 0 through the envelope.
    samples[2101] = 1.0f;
    const QImage image = renderOscilloscope(samples, kSize, {});

    int litInTopRow = 0;
    for (int x = 0; x < kSize.width(); ++x) {
        litInTopRow += test::isLit(image.pixel(x, 0)) ? 1 : 0;
    }
    EXPECT_GE(litInTopRow, 1);
}

struct Garbage {
    const char* name;
    float value;
    int expectedRow;
};

void PrintTo(const Garbage& g, std::ostream* out) {
    *out << g.name;
}

class OscilloscopeGarbage : public testing::TestWithParam<Garbage> {};

TEST_P(OscilloscopeGarbage, ClipsToTheEdgeOrCentre) {
    const Garbage g = GetParam();
    const QImage image = renderOscilloscope(std::vector<float>(kSamples, g.value), kSize, {});

    ASSERT_EQ(image.size(), kSize);
    EXPECT_EQ(test::litRowCount(image), 1);
    EXPECT_TRUE(test::isLit(image.pixel(kSize.width() / 2, g.expectedRow)));
}

INSTANTIATE_TEST_SUITE_P(
    NonFiniteAndHuge, OscilloscopeGarbage,
    testing::Values(Garbage{"NaN", std::numeric_limits<float>::quiet_NaN(), kCentreRow},
                    Garbage{"PlusInf", std::numeric_limits<float>::infinity(), 0},
                    Garbage{"MinusInf", -std::numeric_limits<float>::infinity(), 100},
                    Garbage{"Huge", 1e30f, 0}, Garbage{"HugeNegative", -1e30f, 100}),
    [](const testing::TestParamInfo<Garbage>& info) { return std::string(info.param.name); });

TEST(Oscilloscope, DegenerateSizesDoNotCrash) {
    // Zero-size and one-pixel images, where the result must still match the requested size.
    for (QSize size : {QSize(0, 0), QSize(1, 1), QSize(1, 50), QSize(50, 1)}) {
        const QImage image = renderOscilloscope(tone(0.5f), size, {});
        EXPECT_EQ(image.size(), size);
    }
}

} // namespace
} // namespace audio::ui
