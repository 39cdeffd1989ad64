#include "audio/ui/SpectrogramColour.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace audio::ui {

namespace {

struct Anchor {
    int r, g, b;
};

// Inferno at eleven evenly spaced points, interpolated linearly between them; the first is
// pulled to pure black so silence disappears into the display background.
constexpr std::array<Anchor, 11> kAnchors{{
    {0, 0, 0},
    {22, 11, 57},
    {66, 10, 104},
    {106, 23, 110},
    {147, 38, 103},
    {188, 55, 84},
    {221, 81, 58},
    {243, 120, 25},
    {252, 165, 10},
    {246, 215, 70},
    {252, 255, 164},
}};

} // namespace

QRgb spectrogramColour(float level01) {
    if (std::isnan(level01)) {
        return qRgb(0, 0, 0);
    }
    const float position = std::clamp(level01, 0.0f, 1.0f) * (kAnchors.size() - 1);
    const auto lower = std::min(static_cast<std::size_t>(position), kAnchors.size() - 2);
    const float t = position - static_cast<float>(lower);
    const Anchor& a = kAnchors[lower];
    const Anchor& b = kAnchors[lower + 1];
    const auto lerp = [t](int from, int to) {
        return static_cast<int>(static_cast<float>(from) + (to - from) * t + 0.5f);
    };
    return qRgb(lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b));
}

} // namespace audio::ui
