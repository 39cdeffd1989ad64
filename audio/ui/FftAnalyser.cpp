/*
 * Turns the last samples of a frame into per-bin decibel levels with a single-precision FFTW
 * real-to-complex transform. The constructor allocates the input and spectrum buffers, builds one
 * plan bound to exactly those buffers, and precomputes a Hann window and a power scale.
 * magnitudesDb() refills the input buffer in place, runs that plan and converts each bin to dB.
 * The destructor releases all three.
 */
#include "audio/ui/FftAnalyser.h"

#include "audio/ui/SampleClamp.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace audio::ui {

FftAnalyser::FftAnalyser(int fftLength) : length_(fftLength) {
    if (fftLength < 2 || fftLength % 2 != 0) {
        throw std::invalid_argument("FftAnalyser: FFT length must be even and at least 2");
    }
    input_ = fftwf_alloc_real(static_cast<std::size_t>(length_));
    // A real input of length N yields N/2 + 1 complex bins: N = 8 gives bins 0..4, of which
    // binCount() reports only 0..3, leaving out the Nyquist bin.
    spectrum_ = fftwf_alloc_complex(static_cast<std::size_t>(length_ / 2 + 1));
    plan_ = fftwf_plan_dft_r2c_1d(length_, input_, spectrum_, FFTW_ESTIMATE);
    if (input_ == nullptr || spectrum_ == nullptr || plan_ == nullptr) {
        fftwf_destroy_plan(plan_);
        fftwf_free(spectrum_);
        fftwf_free(input_);
        throw std::runtime_error("FftAnalyser: FFTW could not make a plan");
    }

    // Periodic Hann: its coefficients sum to exactly N/2, and a windowed full-scale sine centred
    // on a bin has magnitude sum/2 there. Scaling by (2/sum)^2 in the power domain makes it 0 dB.
    window_.resize(static_cast<std::size_t>(length_));
    double sum = 0.0;
    for (int i = 0; i < length_; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / length_);
        window_[static_cast<std::size_t>(i)] = static_cast<float>(w);
        sum += w;
    }
    // Worked case, N = 4: w = 0, 0.5, 1, 0.5, so sum = 2 = N/2, amplitudeScale = 1 and powerScale_
    // = 1.
    const double amplitudeScale = 2.0 / sum;
    powerScale_ = static_cast<float>(amplitudeScale * amplitudeScale);
}

FftAnalyser::~FftAnalyser() {
    fftwf_destroy_plan(plan_);
    fftwf_free(spectrum_);
    fftwf_free(input_);
}

void FftAnalyser::magnitudesDb(std::span<const float> frame, std::span<float> outDb) {
    const auto n = static_cast<std::size_t>(length_);
    const std::size_t used = std::min(frame.size(), n);
    // With N = 8 and a 5-sample frame, used = 5 and padding = 3, so the samples fill input_[3..7]
    // against window_[3..7]; a 12-sample frame uses only its last 8.
    const std::size_t padding = n - used;
    const auto recent = frame.last(used);

    // The buffer still holds the previous call's samples, so the padded head must be zeroed each
    // time.
    std::fill(input_, input_ + padding, 0.0f);
    for (std::size_t i = 0; i < used; ++i) {
        input_[padding + i] = clampedSample(recent[i]) * window_[padding + i];
    }

    fftwf_execute(plan_);

    const std::size_t bins = std::min(outDb.size(), static_cast<std::size_t>(binCount()));
    for (std::size_t k = 0; k < bins; ++k) {
        const float re = spectrum_[k][0];
        const float im = spectrum_[k][1];
        // A bin with zero power gives log10(0) = -inf, which the next line raises to kFloorDb.
        const float db = 10.0f * std::log10(((re * re) + (im * im)) * powerScale_);
        // The negated comparison also catches NaN.
        outDb[k] = !(db > kFloorDb) ? kFloorDb : db;
    }
}

} // namespace audio::ui
