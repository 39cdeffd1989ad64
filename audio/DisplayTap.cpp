/*
 * Carries output audio to the displays. On the audio thread, write() averages each interleaved
 * buffer down to mono, pushes it into a single-producer ring, and publishes that buffer's timing
 * under a sequence lock. The UI thread drains the ring and reads latest(), retrying until it gets
 * a consistent copy. heardIndex() combines a timing, the written count and the current time into
 * the tap index being heard.
 */
#include "audio/DisplayTap.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {
constexpr std::size_t kScratchFrames = 8192;
}

DisplayTap::DisplayTap(std::size_t capacity) : ring_(capacity), mono_(kScratchFrames) {}

void DisplayTap::write(const float* interleaved, std::size_t frames, int channels,
                       const BufferTiming& timing) noexcept {
    // The count written before this buffer; relaxed because only this thread stores it.
    const std::uint64_t before = written_.load(std::memory_order_relaxed);

    const std::uint32_t seq = sequence_.load(std::memory_order_relaxed);
    // An odd sequence marks an update in progress. The fence keeps the timing stores from moving
    // ahead of it.
    sequence_.store(seq + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    timingIndex_.store(before, std::memory_order_relaxed);
    timingDac_.store(timing.dacTime, std::memory_order_relaxed);
    timingCallback_.store(timing.callbackTime, std::memory_order_relaxed);
    // Back to even with release, publishing all three timing values together.
    sequence_.store(seq + 2, std::memory_order_release);

    std::uint64_t pushed = 0;
    for (std::size_t done = 0; done < frames;) {
        // Works in chunks the size of mono_, so nothing is allocated here: 10000 frames go as
        // 8192, then 1808.
        const std::size_t chunk = std::min(frames - done, mono_.size());
        for (std::size_t f = 0; f < chunk; ++f) {
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c) {
                sum += interleaved[(done + f) * static_cast<std::size_t>(channels) + c];
            }
            mono_[f] = sum / static_cast<float>(channels);
        }
        // When the displays fall behind the newest samples are dropped; the count stays true
        // to what the ring holds so the timing still matches.
        pushed += ring_.push(std::span<const float>(mono_.data(), chunk));
        done += chunk;
    }
    written_.store(before + pushed, std::memory_order_release);
}

std::size_t DisplayTap::drain(std::span<float> out) noexcept {
    return ring_.pop(out);
}

DisplayTap::Timing DisplayTap::latest() const noexcept {
    for (;;) {
        const std::uint32_t before = sequence_.load(std::memory_order_acquire);
        Timing t{timingIndex_.load(std::memory_order_relaxed),
                 timingDac_.load(std::memory_order_relaxed),
                 timingCallback_.load(std::memory_order_relaxed)};
        std::atomic_thread_fence(std::memory_order_acquire);
        // Retries if the copy was taken mid-update (odd) or the sequence moved meanwhile.
        if ((before & 1u) == 0 && sequence_.load(std::memory_order_relaxed) == before) {
            return t;
        }
    }
}

std::uint64_t heardIndex(const DisplayTap::Timing& timing, std::uint64_t written, double now,
                         double sampleRate) {
    constexpr double kFurthestAhead = 2.0;
    // How far the DAC time lies past the callback time.
    const double ahead = timing.dacTime - timing.callbackTime;
    const bool believable = std::isfinite(timing.dacTime) && std::isfinite(ahead) &&
                            ahead >= 0.0 && ahead <= kFurthestAhead;
    const double heardFrom = believable ? timing.dacTime : timing.callbackTime;
    // For example, index 48000, 0.01 s since heardFrom at 48000 Hz gives 48480. The clamp then
    // caps this at `written`.
    const double heard = static_cast<double>(timing.index) + (now - heardFrom) * sampleRate;
    if (!std::isfinite(heard)) {
        return 0;
    }
    return static_cast<std::uint64_t>(
        std::llround(std::clamp(heard, 0.0, static_cast<double>(written))));
}

} // namespace audio
