/*
 * Runs one FFT per tier of a BinLayout and writes each tier's magnitudes into its own slice of one
 * output buffer, at the tier's offset. The constructor plans only the first tier.
 * prepareLongerTiers adds the rest on demand, and analyseAll calls it each time so every tier
 * exists before it is used. analyseDisplay touches only the first analyser and needs no
 * preparation.
 */
#include "audio/ui/TieredAnalyser.h"

#include <algorithm>

namespace audio::ui {

TieredAnalyser::TieredAnalyser(double sampleRate, int fftLength, int longestFftLength)
    : layout_(binLayout(sampleRate, fftLength, longestFftLength)) {
    // An empty layout leaves analysers_ empty, so neither analyse call writes anything and
    // longestLength() returns 0.
    if (!layout_.tiers.empty()) {
        analysers_.push_back(std::make_unique<FftAnalyser>(layout_.tiers.front().fftLength));
    }
}

void TieredAnalyser::prepareLongerTiers() {
    // Starts from the count already built, so calls after the first add nothing.
    for (std::size_t t = analysers_.size(); t < layout_.tiers.size(); ++t) {
        analysers_.push_back(std::make_unique<FftAnalyser>(layout_.tiers[t].fftLength));
    }
}

TieredAnalyser::~TieredAnalyser() = default;

int TieredAnalyser::longestLength() const {
    return layout_.tiers.empty() ? 0 : layout_.tiers.back().fftLength;
}

void TieredAnalyser::analyseDisplay(std::span<const float> frame, std::span<float> out) {
    if (analysers_.empty()) {
        return;
    }
    // Clamping to out.size() keeps a short output buffer from being overrun.
    analysers_.front()->magnitudesDb(
        frame, out.first(std::min(out.size(), static_cast<std::size_t>(layout_.displayBins()))));
}

void TieredAnalyser::analyseAll(std::span<const float> frame, std::span<float> out, bool centred) {
    prepareLongerTiers();
    const auto longest = static_cast<std::size_t>(longestLength());
    for (std::size_t t = 0; t < analysers_.size(); ++t) {
        const BinLayout::Tier& tier = layout_.tiers[t];
        // A shorter frame sits in the middle of the longest: it ends this many samples early.
        const std::size_t lag =
            centred ? (longest - static_cast<std::size_t>(tier.fftLength)) / 2 : 0;
        // Example: longest 4096, tier 1024, centred: lag is 1536, so the tier sees the frame minus
        // its last 1536 samples. The min keeps a frame shorter than lag from underflowing.
        const std::span<const float> part = frame.first(frame.size() - std::min(lag, frame.size()));
        const auto offset = static_cast<std::size_t>(tier.offset);
        // Stops at the first tier whose slice would start past the end of out, and skips the tiers
        // after it.
        if (offset >= out.size()) {
            break;
        }
        analysers_[t]->magnitudesDb(
            part, out.subspan(offset,
                              std::min(out.size() - offset, static_cast<std::size_t>(tier.bins))));
    }
}

} // namespace audio::ui
