#pragma once

#include "audio/ui/SpectrumBars.h"
#include "audio/ui/SpectrumSettings.h"

#include <QImage>
#include <QSize>

#include <span>

namespace audio::ui {

// Where the bars lie across a picture `width` pixels wide showing `entries` entries (bins or
// bands), lowest on the left. Each entry gets its own bar, at least 3 px wide with a 1 px gap, as
// long as the width allows; otherwise neighbouring entries share a bar, which shows the tallest.
class BarGeometry {
public:
    BarGeometry(int width, int entries);

    int count() const { return count_; }
    int left(int bar) const { return bar * width_ / count_; }
    // Lit pixels of the bar, without the gap after it.
    int width(int bar) const;
    int firstEntry(int bar) const { return bar * entries_ / count_; }
    int endEntry(int bar) const;
    // The bar whose slot (the bar and the gap after it) holds pixel column x; -1 for none.
    int barAt(int x) const;
    // The height a bar shows: the tallest of its entries.
    float height(std::span<const float> heights, int bar) const;

private:
    int width_;
    int entries_;
    int count_;
};

// Draws the bars across the whole of `target` (which keeps its size; Format_RGB32) as BarGeometry
// places them. Every bar slot is faintly visible when unlit, so the display reads as an
// instrument even in silence. Inactive draws in the inactive colours.
void drawSpectrum(QImage& target, const SpectrumBars& bars, const SpectrumSettings& settings,
                  bool active);

QImage renderSpectrum(const SpectrumBars& bars, QSize size, const SpectrumSettings& settings,
                      bool active);

} // namespace audio::ui
