#include "audio/ui/BinMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace audio::ui {

namespace {

// Bins k of spacing `spacing` (k = 0 .. count - 1) whose centre k * spacing lies in the band.
BinRange binsInside(double spacing, int count, const FrequencyBand& band) {
    const auto clampIndex = [count](double k) {
        return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(count)));
    };
    const int first = clampIndex(std::ceil(band.lowHz / spacing));
    const int end = clampIndex(std::ceil(band.highHz / spacing));
    if (first < end) {
        return {first, end};
    }
    const int nearest = std::min(clampIndex(std::round(band.middleHz / spacing)), count - 1);
    return {nearest, nearest + 1};
}

} // namespace

BinLayout binLayout(double sampleRate, int fftLength, int fineFftLength) {
    BinLayout layout;
    if (sampleRate <= 0.0 || fftLength < 2) {
        return layout;
    }
    layout.binHz = sampleRate / fftLength;
    layout.bins = fftLength / 2;
    if (fineFftLength > fftLength) {
        layout.fineBinHz = sampleRate / fineFftLength;
        layout.fineBelowHz = BinLayout::kFineBinsPerOctave * layout.binHz;
        // An octave past the crossover: a band whose middle lies just below it may reach that far
        // (a third of an octave on the spectrum), and all of it comes from the fine bins.
        layout.fineBins =
            std::min(fineFftLength / 2,
                     static_cast<int>(std::ceil(2.0 * layout.fineBelowHz / layout.fineBinHz)) + 1);
    }
    return layout;
}

BinRange binsForBand(const BinLayout& layout, const FrequencyBand& band, bool fineAvailable) {
    if (layout.bins <= 0) {
        return {};
    }
    if (fineAvailable && layout.fineBins > 0 && band.middleHz < layout.fineBelowHz) {
        const BinRange fine = binsInside(layout.fineBinHz, layout.fineBins, band);
        return {layout.bins + fine.first, layout.bins + fine.end};
    }
    return binsInside(layout.binHz, layout.bins, band);
}

double binFrequency(const BinLayout& layout, int i) {
    return i < layout.bins ? i * layout.binHz : (i - layout.bins) * layout.fineBinHz;
}

float loudestIn(std::span<const float> levels, BinRange range) {
    float loudest = -std::numeric_limits<float>::infinity();
    const int end = std::min(range.end, static_cast<int>(levels.size()));
    for (int i = std::max(range.first, 0); i < end; ++i) {
        const float level = levels[static_cast<std::size_t>(i)];
        if (level > loudest) { // NaN never wins
            loudest = level;
        }
    }
    return loudest;
}

} // namespace audio::ui
