#pragma once

#include "audio/ui/BinMapping.h"
#include "audio/ui/FftAnalyser.h"

#include <memory>
#include <span>
#include <vector>

namespace audio::ui {

// Analyses a moment of sound for every tier of a BinLayout: the display's own FFT and the longer
// ones the logarithmic axis draws its low octaves from. FFTW's planner is not thread safe, so use
// it on the UI thread only. The display's plan is made at construction; the longer ones, which
// take a few milliseconds, only once they are wanted, so start-up does not pay for them.
class TieredAnalyser {
public:
    TieredAnalyser(double sampleRate, int fftLength, int longestFftLength);
    ~TieredAnalyser();

    // Makes the longer tiers' plans; after this nothing allocates.
    void prepareLongerTiers();

    const BinLayout& layout() const { return layout_; }
    // Samples the longest tier looks at.
    int longestLength() const;

    // The display's own FFT over the last fftLength samples of `frame`, into out[0 .. bins).
    void analyseDisplay(std::span<const float> frame, std::span<float> out);

    // Every tier, into `out` laid out as layout() says (preparing the longer tiers the first
    // time). `centred`: every tier's frame is centred
    // on the middle of the longest one, so that a sound starts at the same moment at every
    // height; otherwise every frame ends at the last sample.
    void analyseAll(std::span<const float> frame, std::span<float> out, bool centred);

private:
    BinLayout layout_;
    std::vector<std::unique_ptr<FftAnalyser>> analysers_; // one per tier, once prepared
};

} // namespace audio::ui
