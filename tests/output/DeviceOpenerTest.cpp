/*
 * Checks that a device opener runs its factory off the calling thread, that take() waits for the
 * result and hands it over once, and that a factory returning nothing gives nothing.
 */
#include "CaptureSink.h"

#include "audio/DeviceOpener.h"

#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(DeviceOpener, PreparesOnAThreadOfItsOwnAndHandsOverWhenAsked) {
    const std::thread::id ui = std::this_thread::get_id();
    std::thread::id preparedOn;
    audio::DeviceOpener opener([&] {
        preparedOn = std::this_thread::get_id();
        // The delay makes the first take() come before the factory has finished, so take() must
        // block.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return std::make_unique<CaptureSink>(audio::OutputFormat{44100, 2});
    });
    QSignalSpy ready(&opener, &audio::DeviceOpener::ready);

    // Asked before it is ready: waits for it.
    std::unique_ptr<audio::AudioSink> device = opener.take();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->format().sampleRate, 44100);
    EXPECT_NE(preparedOn, ui);
    EXPECT_EQ(opener.take(), nullptr) << "handed over once";
    // The signal may already have arrived, or may still be queued for this thread's event loop;
    // either passes.
    EXPECT_TRUE(ready.count() == 1 || ready.wait(1000)) << "and announced on the owner's thread";
}

TEST(DeviceOpener, NoDeviceIsNoDevice) {
    audio::DeviceOpener opener([] { return std::unique_ptr<audio::AudioSink>(); });
    EXPECT_EQ(opener.take(), nullptr);
}
