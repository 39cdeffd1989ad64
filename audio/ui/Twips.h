#pragma once

#include <QRect>
#include <cmath>

namespace audio::ui {

// Window positions and sizes are designed in twips, 1/1440 inch, and turned into pixels by the
// screen's logical DPI (15 twips per pixel at 96 DPI).
inline constexpr double kTwipsPerInch = 1440.0;

struct TwipPoint {
    int x = 0;
    int y = 0;
};

struct TwipSize {
    int width = 0;
    int height = 0;
};

struct TwipRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline int twipsToPixels(int twips, double logicalDpi) {
    return static_cast<int>(std::lround(twips * logicalDpi / kTwipsPerInch));
}

inline QRect toPixels(const TwipRect& r, double logicalDpi) {
    return {twipsToPixels(r.x, logicalDpi), twipsToPixels(r.y, logicalDpi),
            twipsToPixels(r.width, logicalDpi), twipsToPixels(r.height, logicalDpi)};
}

} // namespace audio::ui
