#pragma once

#include <algorithm>
#include <cmath>

namespace audio::ui {

// Displays are fed straight from decoded files, so a corrupt recording must not be able to push a
// trace off the picture or poison an FFT with NaN. Infinities clip like any other overload; NaN
// carries no level at all and becomes silence.
inline float clampedSample(float s) {
    if (std::isnan(s)) {
        return 0.0f;
    }
    return std::clamp(s, -1.0f, 1.0f);
}

} // namespace audio::ui
