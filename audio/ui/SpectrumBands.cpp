/*
 * Works out which frequencies each entry of the spectrum stands for, and the axis those entries
 * span when laid side by side. The logarithmic branch makes base-ten third-octave bands from 20 Hz
 * up to the last centre at or below Nyquist. The linear branch makes one band per FFT bin, centred
 * on the bin's frequency.
 */
#include "audio/ui/SpectrumBands.h"

#include <algorithm>
#include <cmath>

namespace audio::ui {

namespace {

// Third-octave band n is centred on 1000 * 10^(n/10) Hz; n = -17 is the 20 Hz band.
constexpr int kLowestThirdOctave = -17;

// Example: n = -17 gives 1000 * 10^-1.7, about 19.95 Hz; n = 0 gives 1000 Hz.
double thirdOctaveCentre(int n) {
    return 1000.0 * std::pow(10.0, n / 10.0);
}

// side -1 or +1 scales the centre by 10^(±1/20), about 1.122, so band 0 spans about 891 to 1122
// Hz.
double thirdOctaveEdge(int n, int side) {
    return thirdOctaveCentre(n) * std::pow(10.0, side / 20.0);
}

} // namespace

SpectrumBands spectrumBands(const SpectrumSettings& settings) {
    SpectrumBands result;
    const double nyquist = settings.sampleRate / 2.0;
    // A frame shorter than 2 samples or a rate that is not positive gives no bands and a default
    // axis.
    if (settings.fftLength < 2 || settings.sampleRate <= 0) {
        return result;
    }
    if (settings.frequencyScale == FrequencyScale::Logarithmic) {
        int last = kLowestThirdOctave;
        // Example: at 44100 Hz Nyquist is 22050; centre 13 is about 19953 Hz and centre 14 about
        // 25119 Hz, so last ends at 13.
        while (thirdOctaveCentre(last + 1) <= nyquist) {
            ++last;
        }
        for (int n = kLowestThirdOctave; n <= last; ++n) {
            result.bands.push_back({thirdOctaveEdge(n, -1),
                                    std::min(thirdOctaveEdge(n, 1), nyquist),
                                    thirdOctaveCentre(n)});
        }
        // The axis uses the band edges without clipping, so every band takes the same width along
        // it, even where the top band's highHz was cut at Nyquist.
        result.axis = {FrequencyScale::Logarithmic, thirdOctaveEdge(kLowestThirdOctave, -1),
                       thirdOctaveEdge(last, 1)};
        return result;
    }
    // Example: 44100 / 256 gives bins 172.3 Hz apart. The axis starts half a bin below 0 Hz, so
    // bin 0 is centred on 0 Hz and every bin gets the same width.
    const double binHz = settings.sampleRate / static_cast<double>(settings.fftLength);
    const int bins = settings.fftLength / 2;
    for (int k = 0; k < bins; ++k) {
        result.bands.push_back(
            {std::max(0.0, (k - 0.5) * binHz), std::min((k + 0.5) * binHz, nyquist), k * binHz});
    }
    result.axis = {FrequencyScale::Linear, -0.5 * binHz, (bins - 0.5) * binHz};
    return result;
}

} // namespace audio::ui
