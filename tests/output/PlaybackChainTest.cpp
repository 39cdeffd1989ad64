/*
 * Checks what the playback chain's load returns, and how the chain moves from the clock to a
 * prepared device. It does so at once while idle, but only on the next load while a sound plays.
 * HeldDevice's factory blocks its preparing thread on a shared future until release(), so each
 * test decides when the device becomes ready. made tells the test that the sink now exists.
 */
#include "CaptureSink.h"
#include "TempFolder.h"
#include "TestWav.h"

#include "audio/PlaybackChain.h"
#include "audio/WaveOutput.h"

#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <memory>
#include <string>

namespace {

// A sound device that is ready only when the test lets it be, at a rate the clock the chain
// runs on meanwhile never has.
class HeldDevice {
public:
    static constexpr audio::OutputFormat kFormat{32000, 2};

    audio::DeviceOpener::Factory factory() {
        return [this] {
            // Blocks the preparing thread, not the test's, until release() sets the promise.
            released_.wait();
            auto sink = std::make_unique<CaptureSink>(kFormat);
            made = true;
            return sink;
        };
    }
    void release() { release_.set_value(); }

    std::atomic<bool> made{false};

private:
    std::promise<void> release_;
    // Initialised from release_, which is declared above it and so is constructed first.
    std::shared_future<void> released_ = release_.get_future().share();
};

} // namespace

TEST(PlaybackChain, LoadSaysWhetherTheFileLoaded) {
    TempFolder folder;
    ASSERT_TRUE(writeTestWav(folder.file("tone.wav"), 48000, 1, 480, [](int) { return 0.25f; }));
    std::ofstream(folder.file("text.wav")) << "not a recording";
    bool stopRequested = false;
    audio::PlaybackChain chain(std::make_unique<CaptureSink>(), nullptr, stopRequested);
    const struct {
        const char* what;
        std::string path;
        bool loads;
    } cases[] = {
        {"a recording", folder.file("tone.wav"), true},
        {"not a recording", folder.file("text.wav"), false},
        {"a missing file", folder.file("gone.wav"), false},
        {"the empty path", "", false},
    };
    for (const auto& c : cases) {
        // The cases run in order on one chain, so a failed load after the successful first one
        // must leave no file name behind.
        EXPECT_EQ(chain.load(c.path), c.loads) << c.what;
        EXPECT_EQ(chain.wavFile().fileName().empty(), !c.loads) << c.what;
    }
}

TEST(PlaybackChain, APreparedDeviceIsTakenOverAsSoonAsItIsReadyWhileNothingPlays) {
    HeldDevice device;
    bool stopRequested = false;
    // There is no device at the start, so the output runs on the clock until the factory's sink is
    // taken over.
    audio::PlaybackChain chain(nullptr, device.factory(), stopRequested);
    chain.startPreparingDevice();
    EXPECT_FALSE(chain.wavOut().onDevice()) << "on the clock until the device is ready";

    device.release();
    QTRY_VERIFY_WITH_TIMEOUT(chain.wavOut().onDevice(), 2000);
    EXPECT_EQ(chain.wavOut().format(), HeldDevice::kFormat);
    EXPECT_EQ(chain.wavFile().outputFormat(), HeldDevice::kFormat)
        << "the source decodes for the device";
}

TEST(PlaybackChain, ADeviceReadyWhileASoundPlaysWaitsForTheNextLoad) {
    TempFolder folder;
    const std::string tone = folder.file("tone.wav");
    ASSERT_TRUE(writeTestWav(tone, 48000, 1, 2 * 48000, [](int) { return 0.25f; }));
    HeldDevice device;
    bool stopRequested = false;
    audio::PlaybackChain chain(nullptr, device.factory(), stopRequested);
    ASSERT_TRUE(chain.load(tone));
    chain.startPlayback();
    ASSERT_TRUE(chain.stopEnabled());
    chain.startPreparingDevice();

    device.release();
    QTRY_VERIFY_WITH_TIMEOUT(device.made, 2000);
    // made turns true inside the factory, before the opener has announced the device; the wait
    // gives that announcement time to reach the chain.
    QTest::qWait(50); // the ready notification is handled
    EXPECT_FALSE(chain.wavOut().onDevice()) << "the sound that plays is not cut off";
    EXPECT_TRUE(chain.wavOut().isPlaying());

    chain.stopPlayback();
    ASSERT_TRUE(chain.load(tone));
    // The stop leaves nothing playing, so this load takes the waiting device and the file is
    // decoded at its 32000 Hz.
    EXPECT_TRUE(chain.wavOut().onDevice());
    EXPECT_EQ(chain.wavFile().outputFormat(), HeldDevice::kFormat);
}
