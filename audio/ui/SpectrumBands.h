#pragma once

#include "audio/ui/FrequencyAxis.h"
#include "audio/ui/SpectrumSettings.h"

#include <vector>

namespace audio::ui {

// What the entries the spectrum's bars are made of stand for: on the linear axis one FFT bin
// each, on the logarithmic one a third of an octave each (base-ten bands, centred on 20 Hz,
// 25 Hz, 31.5 Hz, ... as acoustics measures them). The entries lie side by side in equal widths,
// so `axis` is the frequency scale along the whole row of bars.
struct SpectrumBands {
    std::vector<FrequencyBand> bands; // lowest first; bounds clipped to 0 Hz .. Nyquist
    FrequencyAxis axis;
};

SpectrumBands spectrumBands(const SpectrumSettings& settings);

} // namespace audio::ui
