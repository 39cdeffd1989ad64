#include "FakeSource.h"

#include "audio/PortAudioSink.h"
#include "audio/VolumeStage.h"
#include "audio/WaveOutput.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <numbers>
#include <vector>

// Runs against the test set-up's JACK server, reached through the ALSA default device, which
// also writes everything it is given to a raw file (stereo 32-bit float at 48000 Hz).

namespace {

std::vector<float> readCapture() {
    std::ifstream in(PELORIN_CAPTURE_FILE, std::ios::binary);
    std::vector<float> samples;
    float s;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) {
        samples.push_back(s);
    }
    return samples;
}

} // namespace

TEST(PortAudioDevice, DeliversTheSourceTimesTheGainAtRealTimePace) {
    std::remove(PELORIN_CAPTURE_FILE);
    constexpr int kRate = 48000;
    constexpr std::size_t kFrames = kRate; // one second
    auto tone = [](std::size_t i) {
        return 0.5f * std::sin(2 * std::numbers::pi_v<float> * 440.0f * i / kRate) + 0.01f;
    };
    FakeSource source = FakeSource::frames(kFrames, tone);
    audio::VolumeStage volume;
    volume.setLevel(8192);
    auto device = std::make_unique<audio::PortAudioSink>(256);
    const audio::PortAudioSink* sink = device.get();
    {
        audio::WaveOutput output(source, volume, std::move(device));
        ASSERT_EQ(&output.sink(), sink) << "the device opened";
        ASSERT_EQ(output.format().sampleRate, kRate);
        ASSERT_EQ(output.format().channels, 2);

        QSignalSpy stopped(&output, &audio::WaveOutput::stopped);
        const auto began = std::chrono::steady_clock::now();
        output.start();
        ASSERT_TRUE(stopped.wait(5000));
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        EXPECT_GE(took, 0.95) << "paced by the device, not faster";
        EXPECT_EQ(sink->underflows(), 0u);
        EXPECT_EQ(output.sourceUnderruns(), 0u);
        // The end is announced as the data is handed over; let the last of it through.
        QTest::qWait(300);
    }

    const auto captured = readCapture();
    std::size_t start = 0;
    while (start < captured.size() && captured[start] == 0.0f) {
        ++start;
    }
    ASSERT_GE(captured.size(), start + 2 * kFrames) << "the whole second reached the device";
    const float gain = audio::VolumeStage::gainForLevel(8192);
    for (std::size_t i = 0; i < kFrames; ++i) {
        ASSERT_NEAR(captured[start + 2 * i], tone(i) * gain, 1e-6) << "frame " << i;
        ASSERT_NEAR(captured[start + 2 * i + 1], tone(i) * gain, 1e-6) << "frame " << i;
    }
}
