#pragma once

#include <QColor>

namespace audio::ui {

// Blend of two colours: t = 0 gives `from`, t = 1 gives `to`. Used to derive the dim companions
// of a display colour (envelopes, unlit bar slots) from the colours the caller chose.
inline QColor mixColours(const QColor& from, const QColor& to, float t) {
    const auto lerp = [t](int a, int b) { return a + static_cast<int>((b - a) * t + 0.5f); };
    return QColor(lerp(from.red(), to.red()), lerp(from.green(), to.green()),
                  lerp(from.blue(), to.blue()));
}

} // namespace audio::ui
