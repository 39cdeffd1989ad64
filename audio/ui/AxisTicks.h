#pragma once

#include "audio/ui/FrequencyAxis.h"

#include <QString>

#include <vector>

namespace audio::ui {

// A tick on a frequency scale. Labelled ticks carry their label; the others only subdivide.
struct AxisTick {
    double hz = 0.0;
    double position = 0.0; // along the axis, 0 at lowHz, 1 at highHz
    QString label;
};

// Ticks for `axis` drawn `lengthPx` long, with labelled ticks at least `labelSpacingPx` apart so
// their labels never touch. Linear axes get round steps (100 Hz .. 5 kHz); logarithmic ones get
// the decades, then 2 and 5 within each decade as room allows, and unlabelled ticks at the other
// whole multiples when those stay a few pixels apart.
std::vector<AxisTick> frequencyTicks(const FrequencyAxis& axis, double lengthPx,
                                     double labelSpacingPx);

// Short tick label: "50", "500", "1k", "2.5k", "10k".
QString tickLabel(double hz);

// Levels in dB to label on a colour bar for `rangeDb` spread over `lengthPx`: 0 down to -rangeDb
// in the smallest round step whose labels stay `labelSpacingPx` apart.
std::vector<int> levelTicks(int rangeDb, double lengthPx, double labelSpacingPx);

} // namespace audio::ui
