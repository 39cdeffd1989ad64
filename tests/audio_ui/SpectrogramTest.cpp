/*
 * Tests the spectrogram colour maps and how SpectrogramImage draws, scrolls and resizes columns of
 * per-bin dB levels. Each input column comes from running FftAnalyser on a sine at an exact bin
 * centre, so the brightest row can be predicted. Colour tests check the ends of each map, that it
 * never darkens, and, using CIE lightness, that it rises strictly. Image tests probe single
 * columns of pixels for scrolling, cursor sweep, doubled columns, resizing, clamping of bad levels
 * and degenerate sizes.
 */
#include "audio/ui/FftAnalyser.h"
#include "audio/ui/SpectrogramColour.h"
#include "audio/ui/SpectrogramImage.h"

#include "ImageProbe.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace audio::ui {
namespace {

constexpr int kFftLength = 512;
// A 512-point FFT gives 256 bins from DC up to just below Nyquist.
constexpr int kBins = kFftLength / 2;
constexpr double kRate = 22050.0;
const QSize kSize(300, 241);

// One FFT frame of a sine centred on `bin`, returned as one dB level per bin, ready to be added as
// a column.
std::vector<float> sineLevels(int bin, float amplitude = 0.5f) {
    FftAnalyser analyser(kFftLength);
    std::vector<float> db(kBins);
    analyser.magnitudesDb(
        test::sine(test::binFrequency(bin, kFftLength, kRate), kRate, kFftLength, amplitude), db);
    return db;
}

std::vector<QRgb> column(const QImage& image, int x) {
    std::vector<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y) {
        pixels.push_back(image.pixel(x, y));
    }
    return pixels;
}

bool isBlack(const std::vector<QRgb>& pixels) {
    // The mask drops the alpha byte, so a transparent black pixel also counts as black.
    return std::all_of(pixels.begin(), pixels.end(), [](QRgb p) { return (p & 0xffffff) == 0; });
}

// The default map starts at pure black and ends pale yellow: red and green near full with less
// blue. Over 101 steps its grey value must never fall.
TEST(SpectrogramColour, RunsFromBlackToPaleYellowGettingBrighter) {
    EXPECT_EQ(spectrogramColour(0.0f) & 0xffffff, 0u);
    const QColor top = QColor::fromRgb(spectrogramColour(1.0f));
    EXPECT_GT(top.red(), 240);
    EXPECT_GT(top.green(), 240);
    EXPECT_LT(top.blue(), top.green());

    int previousGrey = -1;
    for (int i = 0; i <= 100; ++i) {
        const int grey = qGray(spectrogramColour(i / 100.0f));
        EXPECT_GE(grey, previousGrey) << "at " << i << "%";
        previousGrey = grey;
    }
}

// CIE L*: lightness as the eye judges it, from sRGB.
double lightness(QRgb rgb) {
    // sRGB decoding: a linear segment below 0.04045, and a 2.4 power curve above it.
    const auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // Relative luminance, using the Rec. 709 weights on linear light.
    const double y =
        0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
    // L* is a cube root above the 216/24389 threshold and linear below it, with slope 24389/27.
    return y > 216.0 / 24389.0 ? 116.0 * std::cbrt(y) - 16.0 : y * 24389.0 / 27.0;
}

class ColourMaps : public testing::TestWithParam<ColourMap> {};

// Over 201 steps, lightness must rise strictly for every map, starting below L* 15 and ending
// above L* 90.
TEST_P(ColourMaps, LightnessRisesWithLevelFromDarkToLight) {
    double previous = -1.0;
    for (int i = 0; i <= 200; ++i) {
        const double l = lightness(spectrogramColour(i / 200.0f, GetParam()));
        ASSERT_GT(l, previous) << "at " << i / 2.0 << "%";
        previous = l;
    }
    EXPECT_LT(lightness(spectrogramColour(0.0f, GetParam())), 15.0);
    EXPECT_GT(lightness(spectrogramColour(1.0f, GetParam())), 90.0);
}

INSTANTIATE_TEST_SUITE_P(All, ColourMaps,
                         testing::Values(ColourMap::Default, ColourMap::Greyscale,
                                         ColourMap::Cividis));

TEST(SpectrogramColour, ClampsOutOfRangeAndNaN) {
    EXPECT_EQ(spectrogramColour(-5.0f), spectrogramColour(0.0f));
    EXPECT_EQ(spectrogramColour(7.0f), spectrogramColour(1.0f));
    EXPECT_EQ(spectrogramColour(std::numeric_limits<float>::quiet_NaN()), spectrogramColour(0.0f));
}

class SpectrogramRow : public testing::TestWithParam<int> {};

TEST_P(SpectrogramRow, NewColumnIsBrightestAtTheSineFrequency) {
    const int bin = GetParam();
    SpectrogramImage spectrogram(kSize);
    spectrogram.addColumn(sineLevels(bin));

    // Row 0 is the top. For bin 128, integer arithmetic gives 240 − 128 × 241 / 256 = 240 − 120 =
    // 120. One row of tolerance allows for rounding.
    const int expectedRow = kSize.height() - 1 - bin * kSize.height() / kBins;
    EXPECT_NEAR(test::brightestRow(spectrogram.image(), kSize.width() - 1), expectedRow, 1);
}

INSTANTIATE_TEST_SUITE_P(LowMiddleHigh, SpectrogramRow, testing::Values(4, 60, 128, 250));

TEST(SpectrogramImage, EachColumnMovesThePictureOnePixelLeft) {
    SpectrogramImage spectrogram(kSize);
    spectrogram.addColumn(sineLevels(30));
    const auto first = column(spectrogram.image(), kSize.width() - 1);
    spectrogram.addColumn(sineLevels(180));

    EXPECT_EQ(column(spectrogram.image(), kSize.width() - 2), first);
    EXPECT_NE(column(spectrogram.image(), kSize.width() - 1), first);
    // Only two columns have been added, so the third from the right is still the black background.
    EXPECT_TRUE(isBlack(column(spectrogram.image(), kSize.width() - 3)));
}

TEST(SpectrogramImage, SilenceAddsABlackColumn) {
    SpectrogramImage spectrogram(kSize);
    // Levels at the analyser's floor map to the bottom of the colour range, which is black.
    spectrogram.addColumn(std::vector<float>(kBins, FftAnalyser::kFloorDb));
    EXPECT_TRUE(isBlack(column(spectrogram.image(), kSize.width() - 1)));
}

TEST(SpectrogramImage, GarbageLevelsAreClamped) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    SpectrogramImage spectrogram(kSize);
    // NaN, −∞ and huge negative levels all draw as black. +∞ and huge positive levels fill even
    // the top row with the full-level colour.
    for (float garbage : {std::numeric_limits<float>::quiet_NaN(), -inf, -1e30f}) {
        spectrogram.addColumn(std::vector<float>(kBins, garbage));
        EXPECT_TRUE(isBlack(column(spectrogram.image(), kSize.width() - 1)));
    }
    for (float garbage : {inf, 1e30f}) {
        spectrogram.addColumn(std::vector<float>(kBins, garbage));
        EXPECT_EQ(spectrogram.image().pixel(kSize.width() - 1, 0), spectrogramColour(1.0f));
    }
}

// With scrolling off, each column is written at a cursor that moves right from x = 0, and the
// right edge stays black.
TEST(SpectrogramImage, WithoutScrollingACursorSweepsLeftToRight) {
    SpectrogramSettings settings;
    settings.scroll = false;
    SpectrogramImage spectrogram(kSize, settings);
    spectrogram.addColumn(sineLevels(60));
    spectrogram.addColumn(sineLevels(60));

    EXPECT_FALSE(isBlack(column(spectrogram.image(), 0)));
    EXPECT_FALSE(isBlack(column(spectrogram.image(), 1)));
    EXPECT_TRUE(isBlack(column(spectrogram.image(), 2)));
    EXPECT_TRUE(isBlack(column(spectrogram.image(), kSize.width() - 1)));
}

// Accelerate draws each new column two pixels wide, so the two rightmost columns match and the
// third is still black.
TEST(SpectrogramImage, AccelerateDrawsTwoPixelColumns) {
    SpectrogramSettings settings;
    settings.accelerate = true;
    SpectrogramImage spectrogram(kSize, settings);
    spectrogram.addColumn(sineLevels(60));

    EXPECT_EQ(column(spectrogram.image(), kSize.width() - 2),
              column(spectrogram.image(), kSize.width() - 1));
    EXPECT_FALSE(isBlack(column(spectrogram.image(), kSize.width() - 1)));
    EXPECT_TRUE(isBlack(column(spectrogram.image(), kSize.width() - 3)));
}

TEST(SpectrogramImage, ResizeKeepsTheLatestColumnsAtTheRight) {
    SpectrogramImage spectrogram(kSize);
    spectrogram.addColumn(sineLevels(60));
    const auto latest = column(spectrogram.image(), kSize.width() - 1);

    // After widening, the newest column is back at the new right edge. After narrowing and growing
    // taller, the right edge still holds content.
    spectrogram.resize(QSize(kSize.width() + 50, kSize.height()));
    EXPECT_EQ(column(spectrogram.image(), kSize.width() + 49), latest);

    spectrogram.resize(QSize(40, kSize.height() * 2));
    EXPECT_FALSE(isBlack(column(spectrogram.image(), 39)));
}

TEST(SpectrogramImage, DegenerateSizesDoNotCrash) {
    for (QSize size : {QSize(0, 0), QSize(1, 1), QSize(1, 500), QSize(500, 1)}) {
        SpectrogramImage spectrogram(size);
        spectrogram.addColumn(sineLevels(60));
        // An empty level vector must be accepted as well. An empty size yields an image of 0×0.
        spectrogram.addColumn({});
        EXPECT_EQ(spectrogram.image().size(), size.isEmpty() ? QSize(0, 0) : size);
    }
}

} // namespace
} // namespace audio::ui
