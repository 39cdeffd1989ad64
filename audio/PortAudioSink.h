#pragma once

#include "audio/AudioSink.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace audio {

// The default output device through PortAudio. The stream is opened once and runs until
// close(), so starting a sound costs no device set-up: it is heard from the next buffer.
class PortAudioSink final : public AudioSink {
public:
    explicit PortAudioSink(std::size_t bufferFrames = 256);
    ~PortAudioSink() override;

    bool open(RenderTarget& target) override;
    void close() override;

    OutputFormat format() const override { return format_; }
    std::size_t bufferFrames() const override { return bufferFrames_; }
    double outputLatency() const override { return latency_; }
    double now() const override;
    bool alive() const override;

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
    std::atomic<bool> finished_{false};
    std::atomic<std::uint64_t> callbacks_{0};
    std::atomic<std::uint64_t> underflows_{0};
    // UI thread: when the callback count was last seen to move.
    mutable std::uint64_t seenCallbacks_ = 0;
    mutable std::chrono::steady_clock::time_point seenMoving_{};
};

} // namespace audio
