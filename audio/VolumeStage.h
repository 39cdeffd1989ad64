#pragma once

#include <atomic>
#include <cstddef>

namespace audio {

// The volume stage between the wave file source and the output.
//
// Level runs from 0 to 32768 and maps to gain as (level / 16384)^2:
//   0 -> silence, 8192 -> 0.25 (-12 dB), 16384 -> 1 (the recording as recorded),
//   32768 -> 4 (+12 dB).
// The square follows loudness more evenly across the wheel than a straight line would. Samples
// pushed past full scale by the boost are clamped, never wrapped.
class VolumeStage {
public:
    static constexpr int kMaxLevel = 32768;
    static constexpr int kUnityLevel = 16384;

    static float gainForLevel(int level);

    // UI thread. Heard within one buffer; out-of-range values are clamped.
    void setLevel(int level);
    int level() const { return level_.load(std::memory_order_relaxed); }

    // A new sound starts: the next process() applies the current level from its first frame,
    // with no ramp from whatever played before. Only the audio thread touches the applied gain.
    void jumpToLevel() { jump_.store(true, std::memory_order_release); }

    // Audio thread. Scales interleaved frames in place. A level change is ramped across the
    // buffer so it does not click.
    void process(float* samples, std::size_t frames, int channels) noexcept;

private:
    std::atomic<int> level_{kUnityLevel};
    std::atomic<bool> jump_{true};
    float appliedGain_ = 1.0f; // audio thread only
};

} // namespace audio
