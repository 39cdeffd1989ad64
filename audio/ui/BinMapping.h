#pragma once

#include "audio/ui/FrequencyAxis.h"

#include <span>
#include <vector>

namespace audio::ui {

// How the levels of one analysed moment are laid out where the displays keep them: the bins of
// the display's own FFT, bin k at k * binHz, then, for the logarithmic axis, the low bins of FFTs
// two, four, eight ... times as long.
//
// Why: on a logarithmic axis the octave from 20 to 40 Hz is as tall as the one from 5 to 10 kHz,
// but a 512-sample frame at 22050 Hz has a single bin in it. Each band is drawn from the shortest
// frame that gives it at least kBinsPerOctave bins per octave, so low sounds get the frequency
// detail they need and everything else keeps the time detail of the short frame: each octave
// further down uses a frame twice as long, like a constant-Q analysis.
struct BinLayout {
    static constexpr int kBinsPerOctave = 8;

    struct Tier {
        int fftLength = 0;
        double binHz = 0.0;
        int bins = 0;        // how many of its lowest bins are kept
        int offset = 0;      // where they start in a column
        double fromHz = 0.0; // bands whose middle lies at or above this use the tier
    };
    // tiers[0] is the display's own FFT; each further tier is twice as long as the one before.
    std::vector<Tier> tiers;

    int size() const { return tiers.empty() ? 0 : tiers.back().offset + tiers.back().bins; }
    int displayBins() const { return tiers.empty() ? 0 : tiers.front().bins; }
};

// The layout for an FFT of fftLength samples at sampleRate, with tiers of doubling length up to
// longestFftLength behind it (none when that is not longer).
BinLayout binLayout(double sampleRate, int fftLength, int longestFftLength = 0);

// Indices [first, end) into a column of levels laid out as a BinLayout says.
struct BinRange {
    int first = 0;
    int end = 0;
    bool operator==(const BinRange&) const = default;
};

// The bins a band of the display shows: those whose centre lies in [lowHz, highHz), or, when the
// band is narrower than the bin spacing, the one nearest its middle. Taken from the tier its
// middle calls for when the longer tiers are `available`, else from the display's own FFT.
// Empty only for an empty layout.
BinRange binsForBand(const BinLayout& layout, const FrequencyBand& band, bool available);

// The loudest level in the range; NaN never wins, so a range holding nothing else reads -inf.
float loudestIn(std::span<const float> levels, BinRange range);

} // namespace audio::ui
