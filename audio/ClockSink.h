#pragma once

#include "audio/AudioSink.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace audio {

// A silent sink paced by the system clock. It stands in when there is no sound device, or the
// device has failed, so playback, its end and the displays behave exactly as with sound.
// Resting, its thread sleeps until woken.
class ClockSink final : public AudioSink {
public:
    explicit ClockSink(OutputFormat format = {}, std::size_t bufferFrames = 256);
    ~ClockSink() override;

    bool open(RenderTarget& target) override;
    void close() override;

    OutputFormat format() const override { return format_; }
    bool alive() const override { return true; }
    void wake() override;
    void rest() override;

private:
    void run(RenderTarget& target);

    const OutputFormat format_;
    const std::size_t bufferFrames_;
    std::vector<float> buffer_;
    std::mutex mutex_; // the UI thread and the clock's thread, never inside render()
    std::condition_variable changed_;
    bool running_ = false;
    bool resting_ = false;
    std::thread thread_;
};

} // namespace audio
