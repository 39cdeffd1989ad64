#pragma once

#include <vector>

namespace audio::ui::test {

// amplitude * sin(2 pi f t), t = i / sampleRate.
std::vector<float> sine(double frequency, double sampleRate, int count, float amplitude = 1.0f);

// The frequency of FFT bin `bin`, so a sine there falls exactly on the bin centre.
double binFrequency(int bin, int fftLength, double sampleRate);

} // namespace audio::ui::test
