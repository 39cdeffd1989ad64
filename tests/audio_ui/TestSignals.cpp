/*
 * Test signal helpers: sample vectors of a sine, and the exact frequency of an FFT bin.
 */
#include "TestSignals.h"

#include <cmath>
#include <numbers>

namespace audio::ui::test {

std::vector<float> sine(double frequency, double sampleRate, int count, float amplitude) {
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The phase is computed from i in double precision for each sample, so no error builds up
        // over long signals.
        samples[static_cast<std::size_t>(i)] =
            amplitude *
            static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / sampleRate));
    }
    return samples;
}

double binFrequency(int bin, int fftLength, double sampleRate) {
    // For example, bin 20 of a 256-point FFT at 44100 Hz is 3445.3125 Hz.
    return bin * sampleRate / fftLength;
}

} // namespace audio::ui::test
