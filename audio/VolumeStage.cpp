/*
 * Turns a 0..32768 level into a squared gain and applies it to interleaved buffers, ramping from
 * the last applied gain to the current target across each buffer.
 */
#include "audio/VolumeStage.h"

#include <algorithm>

namespace audio {

float VolumeStage::gainForLevel(int level) {
    const float ratio = static_cast<float>(std::clamp(level, 0, kMaxLevel)) / kUnityLevel;
    return ratio * ratio;
}

void VolumeStage::setLevel(int level) {
    level_.store(std::clamp(level, 0, kMaxLevel), std::memory_order_relaxed);
}

void VolumeStage::process(float* samples, std::size_t frames, int channels) noexcept {
    const float target = gainForLevel(level_.load(std::memory_order_relaxed));
    if (jump_.exchange(false, std::memory_order_acquire)) {
        appliedGain_ = target;
    }
    const float start = appliedGain_;
    // The ramp reaches the target on the last frame: from 1 to 0.25 over 4 frames, the gains are
    // 0.8125, 0.625, 0.4375 and 0.25.
    const float step = frames > 0 ? (target - start) / static_cast<float>(frames) : 0.0f;
    for (std::size_t f = 0; f < frames; ++f) {
        const float gain = start + step * static_cast<float>(f + 1);
        for (int c = 0; c < channels; ++c) {
            float& s = samples[f * static_cast<std::size_t>(channels) + c];
            s = std::clamp(s * gain, -1.0f, 1.0f);
        }
    }
    appliedGain_ = target;
}

} // namespace audio
