/*
 * Turns each frame of levels in dB into bar heights from 0 to 1 and carries them between frames: a
 * bar jumps up to a louder level at once and drops by a fixed step per update otherwise. update
 * and levelDbAt use the same gain and range, so levelDbAt inverts the mapping update applies.
 */
#include "audio/ui/SpectrumBars.h"

#include <algorithm>
#include <cmath>

namespace audio::ui {

namespace {

constexpr float kDbPerScaleStep = 3.0f;

} // namespace

SpectrumBars::SpectrumBars(const SpectrumSettings& settings) : settings_(settings) {
    heights_.assign(static_cast<std::size_t>(std::max(0, settings_.fftLength / 2)), 0.0f);
}

void SpectrumBars::setSettings(const SpectrumSettings& settings) {
    settings_ = settings;
}

void SpectrumBars::update(std::span<const float> levelsDb) {
    // Heights follow the incoming length, so switching between bins and bands resizes them and
    // starts every bar at the bottom.
    if (heights_.size() != levelsDb.size()) {
        heights_.assign(levelsDb.size(), 0.0f);
    }
    // Example: verticalScale 20 gives 60 dB; with gainDb 3, a level of -33 dB maps to (-33 + 3 +
    // 60) / 60 = 0.5. decay 8 makes a falling bar drop 0.08 per update.
    const float rangeDb =
        kDbPerScaleStep * static_cast<float>(std::max(1, settings_.verticalScale));
    const float fall = static_cast<float>(std::clamp(settings_.decay, 0, 100)) / 100.0f;
    for (std::size_t i = 0; i < levelsDb.size(); ++i) {
        float target = (levelsDb[i] + settings_.gainDb + rangeDb) / rangeDb;
        target = std::isnan(target) ? 0.0f : std::clamp(target, 0.0f, 1.0f);
        heights_[i] = std::max(target, heights_[i] - fall);
    }
}

float SpectrumBars::levelDbAt(float height) const {
    const float rangeDb =
        kDbPerScaleStep * static_cast<float>(std::max(1, settings_.verticalScale));
    return height * rangeDb - rangeDb - settings_.gainDb;
}

void SpectrumBars::reset() {
    std::fill(heights_.begin(), heights_.end(), 0.0f);
}

} // namespace audio::ui
