#include "audio/DisplayFeed.h"
#include "audio/DisplayTap.h"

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
    tap.write(stereo.data(), 300, 2, {});
    EXPECT_EQ(tap.written(), 300u);

    audio::DisplayFeed feed(audio::DisplayFeed::kScopeRate);
    feed.advance(tap, 100);
    EXPECT_EQ(feed.latestScope(1000).size(), 100u) << "nothing beyond the heard sample";
    feed.advance(tap, 300);
    const auto scope = feed.latestScope(1000);
    ASSERT_EQ(scope.size(), 300u);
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
    EXPECT_NEAR(double(slow.size()), 22050.0, 200.0);
    int crossings = 0;
    for (std::size_t i = 1; i < slow.size(); ++i) {
        crossings += (slow[i - 1] < 0) != (slow[i] < 0);
    }
    EXPECT_NEAR(crossings, 2000, 20) << "still a 1 kHz tone";
    EXPECT_TRUE(feed.takeSpectrogram().empty()) << "each sample is handed over once";
}
