#include "audio/ui/KnobTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace audio::ui {

namespace {

constexpr int kTileSize = 32;
constexpr int kBaseGrey = 184;

// Small deterministic generator; the texture must not change between runs.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : state_(seed) {}
    // Uniform in [-1, 1].
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    std::uint32_t state_;
};

// Greys that are multiples of 8 survive the 5-6-5 packing of RGB16 without picking up a green
// tint, so the metal stays neutral.
int neutralGrey(double value) {
    const int grey = static_cast<int>(std::lround(value / 8.0)) * 8;
    return std::clamp(grey, 0, 248);
}

} // namespace

QImage knobTexture() {
    QImage tile(kTileSize, kTileSize, QImage::Format_RGB16);
    Lcg random(0x5eed1234u);
    for (int y = 0; y < kTileSize; ++y) {
        // Each row is one brush stroke: its own brightness and a slow ripple along it. The ripple
        // has a whole number of periods across the tile so neighbouring tiles meet cleanly.
        const double stroke = 7.0 * random.next();
        const double phase = std::numbers::pi * random.next();
        const double ripple = 4.0 + 3.0 * random.next();
        for (int x = 0; x < kTileSize; ++x) {
            const double along = std::sin(2.0 * std::numbers::pi * x / kTileSize + phase);
            const double grain = 4.0 * random.next();
            const int grey = neutralGrey(kBaseGrey + stroke + ripple * along + grain);
            tile.setPixel(x, y, qRgb(grey, grey, grey));
        }
    }
    return tile;
}

} // namespace audio::ui
