#include "audio/ui/BinMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace audio::ui {

namespace {

// Bins k of the tier (k = 0 .. bins - 1) whose centre k * binHz lies in the band.
BinRange binsInside(const BinLayout::Tier& tier, const FrequencyBand& band) {
    const auto clampIndex = [&tier](double k) {
        return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(tier.bins)));
    };
    int first = clampIndex(std::ceil(band.lowHz / tier.binHz));
    int end = clampIndex(std::ceil(band.highHz / tier.binHz));
    if (first >= end) {
        first = std::min(clampIndex(std::round(band.middleHz / tier.binHz)), tier.bins - 1);
        end = first + 1;
    }
    return {tier.offset + first, tier.offset + end};
}

} // namespace

BinLayout binLayout(double sampleRate, int fftLength, int longestFftLength) {
    BinLayout layout;
    if (sampleRate <= 0.0 || fftLength < 2) {
        return layout;
    }
    BinLayout::Tier display;
    display.fftLength = fftLength;
    display.binHz = sampleRate / fftLength;
    display.bins = fftLength / 2;
    layout.tiers.push_back(display);
    for (int length = 2 * fftLength; length <= longestFftLength; length *= 2) {
        BinLayout::Tier& shorter = layout.tiers.back();
        shorter.fromHz = BinLayout::kBinsPerOctave * shorter.binHz;
        BinLayout::Tier tier;
        tier.fftLength = length;
        tier.binHz = sampleRate / length;
        tier.offset = shorter.offset + shorter.bins;
        // Up to an octave past where the shorter tier takes over: a band whose middle lies just
        // below that point may reach so far (a third of an octave on the spectrum).
        tier.bins = std::min(length / 2,
                             static_cast<int>(std::ceil(2.0 * shorter.fromHz / tier.binHz)) + 1);
        layout.tiers.push_back(tier);
    }
    return layout;
}

BinRange binsForBand(const BinLayout& layout, const FrequencyBand& band, bool available) {
    if (layout.tiers.empty() || layout.displayBins() <= 0) {
        return {};
    }
    if (!available) {
        return binsInside(layout.tiers.front(), band);
    }
    for (const BinLayout::Tier& tier : layout.tiers) {
        if (band.middleHz >= tier.fromHz || &tier == &layout.tiers.back()) {
            return binsInside(tier, band);
        }
    }
    return {};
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
