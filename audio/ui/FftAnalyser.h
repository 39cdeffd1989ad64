#pragma once

#include <span>
#include <vector>

struct fftwf_plan_s;

namespace audio::ui {

// Turns a frame of samples into per-bin levels for the spectrum and spectrogram displays.
//
// The FFTW plan is made once, here in the constructor, because FFTW's planner is not thread safe:
// construct analysers on the UI thread only. After that, magnitudesDb() never allocates.
class FftAnalyser {
public:
    // Level reported for bins with no energy, so callers never see -inf.
    static constexpr float kFloorDb = -120.0f;

    // fftLength must be even and at least 2.
    explicit FftAnalyser(int fftLength);
    ~FftAnalyser();
    FftAnalyser(const FftAnalyser&) = delete;
    FftAnalyser& operator=(const FftAnalyser&) = delete;

    int fftLength() const { return length_; }
    // Bins 0 .. fftLength/2 - 1, i.e. 0 Hz up to just below the Nyquist frequency.
    int binCount() const { return length_ / 2; }

    // Hann-windowed levels in dB relative to a full-scale sine: a sine of amplitude 1 centred on a
    // bin reads about 0 dB there. Uses the last fftLength samples of `frame`; a shorter frame is
    // treated as preceded by silence. Samples outside [-1, 1] are clipped, NaN counts as silence.
    // Writes min(binCount(), outDb.size()) levels, never below kFloorDb.
    void magnitudesDb(std::span<const float> frame, std::span<float> outDb);

private:
    int length_;
    float* input_ = nullptr;
    float (*spectrum_)[2] = nullptr;
    fftwf_plan_s* plan_ = nullptr;
    std::vector<float> window_;
    float powerScale_ = 1.0f;
};

} // namespace audio::ui
