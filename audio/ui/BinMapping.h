#pragma once

#include "audio/ui/FrequencyAxis.h"

#include <span>

namespace audio::ui {

// How the levels of one analysed frame are laid out where the displays keep them: the bins of the
// display's own FFT, bin k at k * binHz, followed by the lowest bins of a longer FFT from which the
// logarithmic axis draws its bottom octaves (absent when fineBins is 0).
//
// Why a second FFT: on a logarithmic axis the octave from 20 to 40 Hz is as tall as the one from
// 5 to 10 kHz, but a 512-sample frame at 22050 Hz has one bin in it. A band is drawn from the long
// FFT when the display FFT would give it fewer than kFineBinsPerOctave bins per octave.
struct BinLayout {
    static constexpr int kFineBinsPerOctave = 8;

    double binHz = 0.0;
    int bins = 0;
    double fineBinHz = 0.0;
    int fineBins = 0;
    // Bands whose middle lies below this are drawn from the long FFT's bins.
    double fineBelowHz = 0.0;

    int size() const { return bins + fineBins; }
};

// The layout for an FFT of fftLength samples at sampleRate, with the low bins of an FFT of
// fineFftLength samples behind them (0: none).
BinLayout binLayout(double sampleRate, int fftLength, int fineFftLength = 0);

// Indices [first, end) into a column of levels laid out as a BinLayout says.
struct BinRange {
    int first = 0;
    int end = 0;
    bool operator==(const BinRange&) const = default;
};

// The bins a band of the display shows: those whose centre lies in [lowHz, highHz), or, when the
// band is narrower than the bin spacing, the one nearest its middle. Taken from the long FFT's bins
// when the band lies below fineBelowHz and `fineAvailable`. Empty only for an empty layout.
BinRange binsForBand(const BinLayout& layout, const FrequencyBand& band, bool fineAvailable);

// Centre frequency of entry i of a column.
double binFrequency(const BinLayout& layout, int i);

// The loudest level in the range; NaN never wins, so a range holding nothing else reads -inf.
float loudestIn(std::span<const float> levels, BinRange range);

} // namespace audio::ui
