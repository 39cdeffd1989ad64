/*
 * Drives a wave output over a fake source into a capturing sink and checks the delivered samples.
 * It covers gain from the volume level, the ramp on a level change, when and how often stopped is
 * emitted, and restarts from inside that signal. It also checks that playback carries on when the
 * device fails. heardIndex is checked against the device's timing, falling back to the callback's
 * clock when that timing is missing or implausible.
 */
#include "CaptureSink.h"
#include "FakeSource.h"

#include "audio/VolumeStage.h"
#include "audio/WaveOutput.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Index of the first sample at or after `from` that is not silent; npos when there is none.
std::size_t firstSound(const std::vector<float>& samples, std::size_t from = 0) {
    for (std::size_t i = from; i < samples.size(); ++i) {
        if (samples[i] != 0.0f) {
            return i;
        }
    }
    return std::string::npos;
}

struct Chain {
    explicit Chain(FakeSource& source, std::unique_ptr<CaptureSink> device = nullptr) {
        // Without a device given, a default capture sink is made. Its raw pointer is kept before
        // ownership moves into the output, so the test can still read what was captured.
        auto owned = device ? std::move(device) : std::make_unique<CaptureSink>();
        sink = owned.get();
        output = std::make_unique<audio::WaveOutput>(source, volume, std::move(owned));
    }
    // Declared before output, so it is constructed before it and destroyed after it.
    audio::VolumeStage volume;
    CaptureSink* sink;
    std::unique_ptr<audio::WaveOutput> output;
};

} // namespace

TEST(VolumeStage, LevelMapsToGain) {
    const struct {
        int level;
        float gain;
    } cases[] = {{0, 0.0f}, {8192, 0.25f}, {16384, 1.0f}, {32768, 4.0f}, {-5, 0.0f}, {40000, 4.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(audio::VolumeStage::gainForLevel(c.level), c.gain) << c.level;
    }
}

TEST(WaveOutput, DeliversTheSourceTimesTheGain) {
    for (const int level : {0, 8192, 16384, 32768}) {
        FakeSource source = FakeSource::frames(2400, [](std::size_t) { return 0.3f; });
        Chain chain(source);
        chain.volume.setLevel(level);
        QSignalSpy stopped(chain.output.get(), &audio::WaveOutput::stopped);
        chain.output->start();
        ASSERT_TRUE(stopped.wait(2000));

        const auto delivered = chain.sink->captured();
        // At level 32768, 0.3 × 4 = 1.2 goes past full scale and is expected to arrive as 1.0.
        const float expected = std::min(0.3f * audio::VolumeStage::gainForLevel(level), 1.0f);
        std::size_t loud = 0;
        for (float s : delivered) {
            if (s != 0.0f) {
                EXPECT_FLOAT_EQ(s, expected) << "level " << level;
                ++loud;
            }
        }
        // 2400 frames of two channels each; at level 0 every sample must stay silent.
        EXPECT_EQ(loud, level == 0 ? 0u : 2400u * 2) << "level " << level;
    }
}

TEST(WaveOutput, LevelChangeWhilePlayingRampsWithinOneBuffer) {
    FakeSource source = FakeSource::frames(48000, [](std::size_t) { return 0.5f; });
    Chain chain(source);
    chain.output->start();
    QTRY_VERIFY(chain.sink->captured().size() > 4 * 128 * 2);
    chain.volume.setLevel(0);
    QTest::qWait(50);
    chain.output->stop();

    const auto delivered = chain.sink->captured();
    const std::size_t start = firstSound(delivered);
    ASSERT_NE(start, std::string::npos);
    EXPECT_FLOAT_EQ(delivered[start], 0.5f);
    EXPECT_FLOAT_EQ(delivered.back(), 0.0f) << "the new level is heard";
    // Stepping by two follows one channel. With a 0.5 signal ramped to 0 across 128 frames, no
    // step between neighbours may exceed 0.5 / 128.
    for (std::size_t i = start + 2; i < delivered.size(); i += 2) {
        EXPECT_LE(std::abs(delivered[i] - delivered[i - 2]), 0.5f / 128 + 1e-6f)
            << "no step larger than one buffer's ramp";
    }
}

TEST(WaveOutput, StopNotifiesBeforeItReturnsAndOnlyOnce) {
    FakeSource source = FakeSource::frames(48000, [](std::size_t) { return 0.1f; });
    Chain chain(source);
    QSignalSpy stopped(chain.output.get(), &audio::WaveOutput::stopped);
    chain.output->start();
    QTest::qWait(20);
    chain.output->stop();
    // Counted right after stop() returns, with no event loop run in between, so the signal must be
    // emitted inside stop().
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_FALSE(chain.output->isPlaying());

    const std::size_t after = chain.sink->captured().size();
    QTest::qWait(50);
    const auto delivered = chain.sink->captured();
    EXPECT_EQ(firstSound(delivered, after), std::string::npos) << "silent once stop returned";
    EXPECT_EQ(stopped.count(), 1);
}

TEST(WaveOutput, EndOfDataNotifiesOnceBetweenEvents) {
    FakeSource source = FakeSource::frames(1000, [](std::size_t) { return 0.1f; });
    Chain chain(source);
    QSignalSpy stopped(chain.output.get(), &audio::WaveOutput::stopped);
    chain.output->start();
    EXPECT_EQ(stopped.count(), 0) << "start returns at once";
    ASSERT_TRUE(stopped.wait(2000));
    // Gives the event loop time to deliver a second notification if one were queued.
    QTest::qWait(50);
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_FALSE(chain.output->isPlaying());
}

TEST(WaveOutput, PrepareAndStartInsideTheNotificationLoopFromTheFirstSample) {
    // A ramp whose first frame is recognisable.
    FakeSource source = FakeSource::frames(500, [](std::size_t i) { return 0.001f * (i + 1); });
    Chain chain(source);
    int restarts = 0;
    QObject::connect(chain.output.get(), &audio::WaveOutput::stopped, [&] {
        // Capped at two restarts, so the whole run ends in exactly three stopped signals.
        if (restarts < 2) {
            ++restarts;
            source.rewind();
            chain.output->prepare();
            chain.output->start();
        }
    });
    QSignalSpy stopped(chain.output.get(), &audio::WaveOutput::stopped);
    chain.output->start();
    QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 3, 3000);

    const auto delivered = chain.sink->captured();
    int starts = 0;
    for (std::size_t i = 0; i < delivered.size(); i += 2) {
        // 0.001 appears only as the ramp's first frame, so each match is one start. The next
        // frame, two samples on, must be 0.002, not a gap or a repeat.
        if (delivered[i] == 0.001f) {
            ++starts;
            EXPECT_FLOAT_EQ(delivered[i + 2], 0.002f);
        }
    }
    EXPECT_EQ(starts, 3);
}

TEST(WaveOutput, CarriesOnSilentlyWithoutAWorkingDevice) {
    for (const bool diesWhilePlaying : {false, true}) {
        FakeSource source = FakeSource::frames(9600, [](std::size_t) { return 0.1f; });
        auto device = std::make_unique<CaptureSink>();
        // In the first pass the device fails to open at start. In the second it opens and is
        // killed 30 ms into playback. Both must still end with one stopped signal.
        device->failToOpen = !diesWhilePlaying;
        Chain chain(source, std::move(device));
        QSignalSpy stopped(chain.output.get(), &audio::WaveOutput::stopped);
        chain.output->start();
        if (diesWhilePlaying) {
            QTest::qWait(30);
            chain.sink->die();
        }
        EXPECT_TRUE(stopped.wait(3000)) << "the end still arrives, dies=" << diesWhilePlaying;
        EXPECT_EQ(stopped.count(), 1);
        EXPECT_TRUE(chain.output->sink().alive());
    }
}

TEST(HeardIndex, TrustsTheDeviceUnlessItsTimingIsImplausible) {
    const double rate = 48000;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        double dac, callback, now;
        std::uint64_t expected;
    } cases[] = {
        {"buffer reaching the listener now", 10.010, 10.000, 10.010, 4800},
        {"half a millisecond later", 10.010, 10.000, 10.0105, 4824},
        {"still in the pipeline", 10.010, 10.000, 10.005, 4560},
        {"a Bluetooth server's quarter second", 10.250, 10.000, 10.300, 7200},
        {"no time reported: on with the clock", nan, 10.000, 10.050, 7200},
        {"device time before the callback", 9.0, 10.000, 10.010, 5280},
        {"device time three seconds ahead", 13.0, 10.000, 10.010, 5280},
        {"long after the last buffer", 10.010, 10.000, 20.0, 9600},
        {"before the buffer was asked for", 10.010, 10.000, 9.0, 0},
    };
    for (const auto& c : cases) {
        // The results count from frame 4800 and are held to 0..9600. Take device time 10.010 and
        // now = 10.0105: that adds 0.0005 × 48000 = 24 frames, giving 4824. With no device time,
        // or one before the callback or seconds ahead, the count runs from the callback time
        // instead: 0.010 × 48000 = 480, giving 5280.
        const audio::DisplayTap::Timing timing{4800, c.dac, c.callback};
        EXPECT_EQ(audio::heardIndex(timing, 9600, c.now, rate), c.expected) << c.what;
    }
}
