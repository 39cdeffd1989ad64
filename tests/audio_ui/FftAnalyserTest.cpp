/*
 * Checks the decibel spectra that FftAnalyser produces. A sine placed exactly on a bin centre must
 * peak in that bin at about 0 dB, and halving its amplitude must drop that bin by 6.02 dB. Silence
 * and an empty frame must read kFloorDb in every bin, and non-finite or huge samples must still
 * give finite levels between the floor and 12 dB. The peak tests run with 256 samples at 44100 Hz
 * and 512 samples at 22050 Hz, the defaults of the spectrum and the spectrogram.
 */
#include "audio/ui/FftAnalyser.h"

#include "TestSignals.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace audio::ui {
namespace {

struct Analysis {
    int fftLength;
    double sampleRate;
    int bin;
};

void PrintTo(const Analysis& a, std::ostream* out) {
    *out << "N=" << a.fftLength << " at " << a.sampleRate << " Hz, bin " << a.bin;
}

std::vector<float> levelsOf(FftAnalyser& analyser, const std::vector<float>& frame) {
    // The output is sized to binCount() before magnitudesDb fills it in place.
    std::vector<float> levels(static_cast<std::size_t>(analyser.binCount()));
    analyser.magnitudesDb(frame, levels);
    return levels;
}

int loudestBin(const std::vector<float>& levels) {
    // max_element returns the first maximum, so a tie goes to the lower bin.
    return static_cast<int>(std::max_element(levels.begin(), levels.end()) - levels.begin());
}

class SinePeak : public testing::TestWithParam<Analysis> {};

TEST_P(SinePeak, FullScaleSineOnABinPeaksThereAtAboutZeroDb) {
    const Analysis a = GetParam();
    FftAnalyser analyser(a.fftLength);
    const auto frame =
        test::sine(test::binFrequency(a.bin, a.fftLength, a.sampleRate), a.sampleRate, a.fftLength);
    const auto levels = levelsOf(analyser, frame);

    EXPECT_EQ(loudestBin(levels), a.bin);
    EXPECT_NEAR(levels[static_cast<std::size_t>(a.bin)], 0.0f, 0.1f);
}

TEST_P(SinePeak, HalfAmplitudeReadsSixDbLower) {
    const Analysis a = GetParam();
    FftAnalyser analyser(a.fftLength);
    const double f = test::binFrequency(a.bin, a.fftLength, a.sampleRate);
    const auto full = levelsOf(analyser, test::sine(f, a.sampleRate, a.fftLength, 1.0f));
    const auto half = levelsOf(analyser, test::sine(f, a.sampleRate, a.fftLength, 0.5f));
    const auto k = static_cast<std::size_t>(a.bin);

    // 20·log10(0.5) = −6.02 dB, because the level is measured in amplitude decibels.
    EXPECT_NEAR(half[k] - full[k], -6.02f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(SpectrumAndSpectrogramRates, SinePeak,
                         testing::Values(Analysis{256, 44100.0, 3}, Analysis{256, 44100.0, 23},
                                         Analysis{256, 44100.0, 100}, Analysis{512, 22050.0, 5},
                                         Analysis{512, 22050.0, 93}, Analysis{512, 22050.0, 230}));

TEST(FftAnalyser, SilenceReadsTheFloorInEveryBin) {
    FftAnalyser analyser(256);
    const auto levels = levelsOf(analyser, std::vector<float>(256, 0.0f));

    EXPECT_TRUE(std::all_of(levels.begin(), levels.end(),
                            [](float db) { return db == FftAnalyser::kFloorDb; }));
}

TEST(FftAnalyser, ShortFrameCountsAsPrecededBySilence) {
    FftAnalyser analyser(512);
    // A 512-point analyser given no samples treats the whole frame as silence, so every bin reads
    // the floor.
    const auto levels = levelsOf(analyser, std::vector<float>{});

    EXPECT_TRUE(std::all_of(levels.begin(), levels.end(),
                            [](float db) { return db == FftAnalyser::kFloorDb; }));
}

TEST(FftAnalyser, GarbageSamplesGiveFiniteLevels) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    FftAnalyser analyser(256);
    std::vector<float> frame(256);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const float garbage[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 1e30f, -3.0f};
        // The five bad values repeat in turn over all 256 samples.
        frame[i] = garbage[i % 5];
    }
    const auto levels = levelsOf(analyser, frame);

    for (float db : levels) {
        ASSERT_TRUE(std::isfinite(db));
        // Clipped to [-1, 1], nothing can read much above full scale.
        EXPECT_LE(db, 12.0f);
        EXPECT_GE(db, FftAnalyser::kFloorDb);
    }
}

} // namespace
} // namespace audio::ui
