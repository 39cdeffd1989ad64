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

void drawSpectrum(QImage& target, const SpectrumBars& bars, const SpectrumSettings& settings,
                  bool active) {
    if (target.isNull()) {
        return;
    }
    const int w = target.width();
    const int h = target.height();
    target.fill(settings.background);

    const std::span<const float> heights = bars.heights();
    const auto bins = static_cast<int>(heights.size());
    if (bins == 0) {
        return;
    }
    const int barCount = std::clamp(w / (kMinBarWidth + kBarGap), 1, bins);

    const QColor lower = active ? settings.bar1Color : settings.inactive1Color;
    const QColor upper = active ? settings.bar2Color : settings.inactive2Color;
    const QColor unlit = mixColours(settings.background, lower, kUnlitSlotStrength);
    // Rows at or below this one (counting from the top) are in the lower colour zone.
    const int zoneBoundary =
        h - static_cast<int>(std::lround(std::clamp(settings.point2, 0, 100) / 100.0 * h));

    QPainter p(&target);
    for (int bar = 0; bar < barCount; ++bar) {
        const int left = bar * w / barCount;
        const int right = (bar + 1) * w / barCount - kBarGap;
        const int width = std::max(1, right - left);

        const int firstBin = bar * bins / barCount;
        const int endBin = std::max(firstBin + 1, (bar + 1) * bins / barCount);
        float height = 0.0f;
        for (int b = firstBin; b < endBin; ++b) {
            height = std::max(height, heights[static_cast<std::size_t>(b)]);
        }
        const int lit = static_cast<int>(std::lround(std::clamp(height, 0.0f, 1.0f) * h));
        const int top = h - lit;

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
