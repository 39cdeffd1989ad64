#pragma once

#include "audio/ui/SpectrumBars.h"
#include "audio/ui/SpectrumSettings.h"

#include <QImage>
#include <QSize>

namespace audio::ui {

// Draws the bars across the whole of `target` (which keeps its size; Format_RGB32), lowest
// frequency on the left. Each bin gets its own bar, at least 3 px wide with a 1 px gap, as long as
// the width allows; otherwise neighbouring bins share a bar. Every bar slot is faintly visible when
// unlit, so the display reads as an instrument even in silence. Inactive draws in the inactive
// colours.
void drawSpectrum(QImage& target, const SpectrumBars& bars, const SpectrumSettings& settings,
                  bool active);

QImage renderSpectrum(const SpectrumBars& bars, QSize size, const SpectrumSettings& settings,
                      bool active);

} // namespace audio::ui
