#pragma once

#include "audio/AudioSink.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace audio {

// The default output device through PortAudio, for machines with ALSA or JACK and no desktop
// sound server. The stream is opened once; it runs while sounds play and for a moment after,
// and is stopped while the program rests, so an idle program does not keep the device busy.
class PortAudioSink final : public AudioSink {
public:
    explicit PortAudioSink(std::size_t bufferFrames = 256);
    ~PortAudioSink() override;

    bool open(RenderTarget& target) override;
    void close() override;

    OutputFormat format() const override { return format_; }
    bool alive() const override;
    void wake() override;
    void rest() override;

    std::size_t bufferFrames() const { return bufferFrames_; }
    // Seconds between a frame leaving render() and reaching the converter, as reported.
    double outputLatency() const { return latency_; }

    // Buffers the device reported it had to play before we delivered them.
    std::uint64_t underflows() const { return underflows_.load(std::memory_order_relaxed); }

    // Audio thread; public only for the C callback's sake.
    void onBuffer(float* out, std::size_t frames, double dacTime, double callbackTime,
                  bool underflowed) noexcept;
    void onFinished() noexcept { finished_.store(true); }

private:
    struct Library;
    bool startStream(int device, unsigned long framesPerBuffer, double latency);

    std::shared_ptr<Library> library_;
    void* stream_ = nullptr;
    RenderTarget* target_ = nullptr;
    OutputFormat format_{};
    std::size_t bufferFrames_;
    double latency_ = 0.0;
    bool running_ = false; // UI thread
    std::atomic<bool> finished_{false};
    std::atomic<std::uint64_t> callbacks_{0};
    std::atomic<std::uint64_t> underflows_{0};
    // UI thread: when the callback count was last seen to move.
    mutable std::uint64_t seenCallbacks_ = 0;
    mutable std::chrono::steady_clock::time_point seenMoving_{};
};

} // namespace audio
