/*
 * Lays bars out across a picture and paints them. BarGeometry splits both the pixel width and the
 * entries by integer division, so remainders spread evenly over the bars, and a bar covering
 * several entries shows the tallest. drawSpectrum asks the geometry for each bar's place and
 * height, then fills the bar's slot from the top down: an unlit tint, then the upper colour, then
 * the lower colour.
 */
#include "audio/ui/SpectrumRenderer.h"

#include "audio/ui/ColourMix.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace audio::ui {

namespace {

constexpr int kBarGap = 1;
constexpr int kMinBarWidth = 3;
constexpr float kUnlitSlotStrength = 0.07f;

} // namespace

// Each bar needs 4 px (3 lit plus the gap); the count is at least 1 and at most one bar per entry.
// Example: 300 px and 128 entries give 75 bars; 1000 px would allow 250, clamped to 128.
BarGeometry::BarGeometry(int width, int entries)
    : width_(std::max(width, 0)), entries_(std::max(entries, 0)),
      count_(entries_ == 0 ? 0 : std::clamp(width_ / (kMinBarWidth + kBarGap), 1, entries_)) {}

// Never below 1 px, so even a crowded picture shows every bar.
int BarGeometry::width(int bar) const {
    const int right = (bar + 1) * width_ / count_ - kBarGap;
    return std::max(1, right - left(bar));
}

// Every bar covers at least one entry.
int BarGeometry::endEntry(int bar) const {
    return std::max(firstEntry(bar) + 1, (bar + 1) * entries_ / count_);
}

// The first guess can be off by one because left() rounds down, so it is corrected by stepping
// until left(bar) <= x < left(bar + 1). Pixels in a gap belong to the bar before it.
int BarGeometry::barAt(int x) const {
    if (count_ == 0 || x < 0 || x >= width_) {
        return -1;
    }
    int bar = std::min(count_ - 1, x * count_ / std::max(width_, 1));
    while (bar > 0 && left(bar) > x) {
        --bar;
    }
    while (bar + 1 < count_ && left(bar + 1) <= x) {
        ++bar;
    }
    return bar;
}

float BarGeometry::height(std::span<const float> heights, int bar) const {
    float tallest = 0.0f;
    // Stops at the end of heights, so a heights span shorter than entries reads only what it has.
    const int end = std::min(endEntry(bar), static_cast<int>(heights.size()));
    for (int e = firstEntry(bar); e < end; ++e) {
        tallest = std::max(tallest, heights[static_cast<std::size_t>(e)]);
    }
    return tallest;
}

void drawSpectrum(QImage& target, const SpectrumBars& bars, const SpectrumSettings& settings,
                  bool active) {
    if (target.isNull()) {
        return;
    }
    const int h = target.height();
    target.fill(settings.background);

    const std::span<const float> heights = bars.heights();
    const BarGeometry geometry(target.width(), static_cast<int>(heights.size()));
    if (geometry.count() == 0) {
        return;
    }

    const QColor lower = active ? settings.bar1Color : settings.inactive1Color;
    const QColor upper = active ? settings.bar2Color : settings.inactive2Color;
    // Unlit slots are the background moved 7% of the way towards the lower colour.
    const QColor unlit = mixColours(settings.background, lower, kUnlitSlotStrength);
    // Rows at or below this one (counting from the top) are in the lower colour zone.
    const int zoneBoundary =
        h - static_cast<int>(std::lround(std::clamp(settings.point2, 0, 100) / 100.0 * h));

    QPainter p(&target);
    for (int bar = 0; bar < geometry.count(); ++bar) {
        const int left = geometry.left(bar);
        const int width = geometry.width(bar);
        const float height = geometry.height(heights, bar);
        const int lit = static_cast<int>(std::lround(std::clamp(height, 0.0f, 1.0f) * h));
        const int top = h - lit;

        // Example: height 0.9 on 200 px gives 180 lit rows and top 20; rows 0 to 19 are unlit, 20
        // to 49 upper and 50 to 199 lower. A bar lower than the boundary gets no upper part.
        p.fillRect(left, 0, width, top, unlit);
        const int upperEnd = std::min(zoneBoundary, h);
        if (top < upperEnd) {
            p.fillRect(left, top, width, upperEnd - top, upper);
        }
        const int lowerStart = std::max(top, zoneBoundary);
        if (lowerStart < h) {
            p.fillRect(left, lowerStart, width, h - lowerStart, lower);
        }
    }
}

QImage renderSpectrum(const SpectrumBars& bars, QSize size, const SpectrumSettings& settings,
                      bool active) {
    QImage image(size, QImage::Format_RGB32);
    drawSpectrum(image, bars, settings, active);
    return image;
}

} // namespace audio::ui
