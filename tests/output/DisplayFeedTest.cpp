/*
 * Feeds a display tap with known samples and checks what the display feed gives out. The scope is
 * a mono mix that never runs past the index passed to advance(). The spectrogram stream is
 * converted from the device rate to about 22050 samples a second and handed over once. The
 * half-rate converter must keep its passband and block what would fold back into it.
 */
#include "audio/DisplayFeed.h"
#include "audio/DisplayTap.h"
#include "audio/HalfRate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

TEST(DisplayFeed, ShowsOnlyWhatHasBeenHeardAsAMonoMix) {
    audio::DisplayTap tap(1024);
    // Left and right differ; the displays see their average.
    std::vector<float> stereo;
    for (int i = 0; i < 300; ++i) {
        stereo.push_back(0.2f);
        stereo.push_back(0.6f);
    }
    // 300 stereo frames; written() counts frames, not samples, so it reads 300.
    tap.write(stereo.data(), 300, 2, {});
    EXPECT_EQ(tap.written(), 300u);

    audio::DisplayFeed feed(audio::DisplayFeed::kScopeRate);
    feed.advance(tap, 100);
    EXPECT_EQ(feed.latestScope(1000).size(), 100u) << "nothing beyond the heard sample";
    feed.advance(tap, 300);
    const auto scope = feed.latestScope(1000);
    ASSERT_EQ(scope.size(), 300u);
    // (0.2 + 0.6) / 2 = 0.4, the mix of the last frame.
    EXPECT_FLOAT_EQ(scope.back(), 0.4f);
}

TEST(DisplayFeed, ConvertsToTheSpectrogramRate) {
    audio::DisplayTap tap(1 << 16);
    const int deviceRate = 48000;
    std::vector<float> tone(deviceRate);
    for (int i = 0; i < deviceRate; ++i) {
        tone[i] = std::sin(2 * std::numbers::pi_v<float> * 1000.0f * i / deviceRate);
    }
    tap.write(tone.data(), tone.size(), 1, {});
    audio::DisplayFeed feed(deviceRate);
    feed.advance(tap, tap.written());
    const auto slow = feed.takeSpectrogram();
    // One second at 48000 comes out as about 22050 samples.
    EXPECT_NEAR(double(slow.size()), 22050.0, 200.0);
    // Past the first moments, in which the converters fill up from silence.
    const std::size_t settled = 1000;
    int crossings = 0;
    for (std::size_t i = settled + 1; i < slow.size(); ++i) {
        crossings += (slow[i - 1] < 0) != (slow[i] < 0);
    }
    // A 1 kHz tone crosses zero twice per cycle, which is 2000 crossings per second of output,
    // scaled here by the seconds after the settled part.
    EXPECT_NEAR(crossings, 2000.0 * double(slow.size() - settled) / 22050, 4)
        << "still a 1 kHz tone";
    EXPECT_TRUE(feed.takeSpectrogram().empty()) << "each sample is handed over once";
}

TEST(HalfRate, PassesWhatTheSpectrogramShowsAndKeepsOutWhatWouldFoldIntoIt) {
    // Tones at 44.1 kHz, halved: up to 90% of the new upper limit (11025 Hz) they keep their
    // level; from 110% on they are gone, rather than folding back below 10 kHz.
    const struct {
        double hz;
        double lowestDb, highestDb;
    } cases[] = {
        {1000, -0.05, 0.05},  {5000, -0.05, 0.05},  {9900, -0.05, 0.05},
        {12150, -200, -88},   {15000, -200, -88},   {20000, -200, -88},
    };
    for (const auto& c : cases) {
        std::vector<float> tone(44100);
        for (std::size_t i = 0; i < tone.size(); ++i) {
            tone[i] = float(std::sin(2 * std::numbers::pi * c.hz * double(i) / 44100));
        }
        audio::HalfRate half;
        std::vector<float> out;
        // In uneven chunks, as the feed hands them over.
        half.convert(std::span(tone).first(1001), out);
        half.convert(std::span(tone).subspan(1001), out);
        ASSERT_EQ(out.size(), tone.size() / 2);
        double sum = 0;
        const std::size_t settled = 200;
        for (std::size_t i = settled; i < out.size(); ++i) {
            sum += double(out[i]) * out[i];
        }
        // A full-scale sine has a mean square of 0.5, so dividing by it puts an undisturbed tone
        // at 0 dB. The first 200 outputs are skipped while the filter fills.
        const double rmsDb = 10 * std::log10(sum / double(out.size() - settled) / 0.5);
        EXPECT_GE(rmsDb, c.lowestDb) << c.hz << " Hz";
        EXPECT_LE(rmsDb, c.highestDb) << c.hz << " Hz";
    }
}
