#include "audio/ui/SpectrogramColour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace audio::ui {

namespace {

struct Anchor {
    int r, g, b;
};

// Inferno at eleven evenly spaced points, interpolated linearly between them; the first is
// pulled to pure black so silence disappears into the display background.
constexpr std::array<Anchor, 11> kInferno{{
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

// Cividis at seventeen evenly spaced points. Its darkest colour is kept: it is designed as a
// whole, and silence in dark blue still stands apart from columns never heard, which stay black.
constexpr std::array<Anchor, 17> kCividis{{
    {0, 32, 81},
    {1, 43, 101},
    {17, 54, 108},
    {38, 66, 110},
    {60, 77, 110},
    {81, 88, 110},
    {98, 100, 111},
    {114, 112, 113},
    {127, 124, 117},
    {140, 136, 119},
    {154, 148, 120},
    {169, 161, 119},
    {187, 175, 113},
    {206, 189, 104},
    {226, 203, 92},
    {243, 218, 79},
    {253, 234, 69},
}};

constexpr std::array<Anchor, 2> kGreyscale{{{0, 0, 0}, {255, 255, 255}}};

QRgb interpolate(std::span<const Anchor> anchors, float level01) {
    const float position = level01 * static_cast<float>(anchors.size() - 1);
    const auto lower = std::min(static_cast<std::size_t>(position), anchors.size() - 2);
    const float t = position - static_cast<float>(lower);
    const Anchor& a = anchors[lower];
    const Anchor& b = anchors[lower + 1];
    const auto lerp = [t](int from, int to) {
        return static_cast<int>(static_cast<float>(from) + (to - from) * t + 0.5f);
    };
    return qRgb(lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b));
}

} // namespace

QRgb spectrogramColour(float level01, ColourMap map) {
    const float level = std::isnan(level01) ? 0.0f : std::clamp(level01, 0.0f, 1.0f);
    switch (map) {
    case ColourMap::Greyscale:
        return interpolate(kGreyscale, level);
    case ColourMap::Cividis:
        return interpolate(kCividis, level);
    case ColourMap::Default:
        break;
    }
    return interpolate(kInferno, level);
}

} // namespace audio::ui
