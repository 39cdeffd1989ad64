#pragma once

#include "audio/AudioSink.h"
#include "audio/SpscRing.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace audio {

// Carries what the output sends to the device across to the displays: a mono mix of every
// frame, through a lock-free ring, and the timing of the latest buffer so the displays can pick
// the samples being heard right now. Samples are counted from the first one ever written; that
// count is the index the timing refers to.
class DisplayTap {
public:
    explicit DisplayTap(std::size_t capacity = std::size_t{1} << 16);

    // Audio thread only.
    void write(const float* interleaved, std::size_t frames, int channels,
               const BufferTiming& timing) noexcept;

    // UI thread only. Moves waiting samples into `out`; returns how many.
    std::size_t drain(std::span<float> out) noexcept;
    // UI thread only. Samples drained so far: the index of the next one drain() gives.
    std::uint64_t drained() const noexcept { return ring_.taken(); }

    struct Timing {
        std::uint64_t index = 0; // count of samples written before this buffer
        double dacTime = 0.0;
        double callbackTime = 0.0;
    };
    // Any thread. The latest buffer's timing, read consistently.
    Timing latest() const noexcept;
    // Any thread. Samples written so far.
    std::uint64_t written() const noexcept { return written_.load(std::memory_order_acquire); }

private:
    SpscRing<float> ring_;
    std::vector<float> mono_; // audio thread scratch, sized once
    std::atomic<std::uint64_t> written_{0};

    // A sequence lock: odd while the audio thread is updating, so a reader retries.
    std::atomic<std::uint32_t> sequence_{0};
    std::atomic<std::uint64_t> timingIndex_{0};
    std::atomic<double> timingDac_{0.0};
    std::atomic<double> timingCallback_{0.0};
};

// Which sample (by tap index) is reaching the listener at `now` (monotonicSeconds()). The
// device's own timing of the latest buffer is trusted whenever it is finite and no more than
// about two seconds ahead of the moment the buffer was asked for (a sound server's delay, even
// over Bluetooth, is well within that); otherwise the estimate moves on with the clock from
// that moment.
std::uint64_t heardIndex(const DisplayTap::Timing& timing, std::uint64_t written, double now,
                         double sampleRate);

} // namespace audio
