#pragma once

#include "audio/ui/SpectrumSettings.h"

#include <span>
#include <vector>

namespace audio::ui {

// Bar heights of the spectrum display, carried from frame to frame so bars can fall gradually.
//
// One height is kept per analysis bin. When the view is too narrow for a bar per bin, the
// renderer merges neighbouring bins by taking the tallest; rising to the maximum and falling by a
// fixed step both commute with taking a maximum, so this draws exactly what tracking the merged
// bars would, and the state does not depend on the view's size.
class SpectrumBars {
public:
    explicit SpectrumBars(const SpectrumSettings& settings = {});

    void setSettings(const SpectrumSettings& settings);
    const SpectrumSettings& settings() const { return settings_; }

    // Takes one frame of per-bin levels in dB (as FftAnalyser writes them). Applies the gain and
    // vertical scale, then the step-up rise and decay. NaN levels count as silence.
    // Allocates only when the number of bins changes.
    void update(std::span<const float> levelsDb);

    // Drops every bar to the bottom.
    void reset();

    // Heights from 0 (nothing lit) to 1 (full height), one per bin (or band).
    std::span<const float> heights() const { return heights_; }

    // The level in dB a bar of this height shows: the inverse of the scaling update() applies.
    float levelDbAt(float height) const;
    // The levels a bar can show, from its bottom (height 0) to its top (height 1).
    float bottomDb() const { return levelDbAt(0.0f); }
    float topDb() const { return levelDbAt(1.0f); }

private:
    SpectrumSettings settings_;
    std::vector<float> heights_;
};

} // namespace audio::ui
