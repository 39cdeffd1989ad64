#pragma once

#include "audio/AudioSink.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace audio {

// A silent sink paced by the system clock. It stands in when there is no sound device, or the
// device has failed, so playback, its end and the displays behave exactly as with sound.
class ClockSink final : public AudioSink {
public:
    explicit ClockSink(OutputFormat format = {}, std::size_t bufferFrames = 256);
    ~ClockSink() override;

    bool open(RenderTarget& target) override;
    void close() override;

    OutputFormat format() const override { return format_; }
    std::size_t bufferFrames() const override { return bufferFrames_; }
    double outputLatency() const override { return 0.0; }
    double now() const override;
    bool alive() const override { return true; }

private:
    void run(RenderTarget& target);

    const OutputFormat format_;
    const std::size_t bufferFrames_;
    const std::chrono::steady_clock::time_point epoch_;
    std::vector<float> buffer_;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

} // namespace audio
