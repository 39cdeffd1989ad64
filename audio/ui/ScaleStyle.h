#pragma once

#include <QColor>
#include <QFontMetrics>

#include <algorithm>

namespace audio::ui {

// Colours and proportions of the scales beside the pictures. Sizes follow the font, so the scale
// grows with the type at every scale factor instead of being fixed in pixels.
struct ScaleStyle {
    QColor ground{10, 12, 14};
    QColor ink{200, 204, 208};
    QColor tick{140, 144, 150};

    static int tickLength(const QFontMetrics& m) { return std::max(3, m.height() / 3); }
    static int gap(const QFontMetrics& m) { return std::max(2, m.averageCharWidth() / 2); }
    // Labels along a vertical axis stay this far apart, centre to centre.
    static int rowSpacing(const QFontMetrics& m) { return m.height() * 3 / 2; }
};

} // namespace audio::ui
