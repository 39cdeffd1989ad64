/*
 * Draws frequency ticks and their labels in a strip under the spectrum's bars. The strip is
 * painted once into a ScaleBackdrop and reused; it is painted again only when renew reports a new
 * key, which covers geometry, font, device pixel ratio and the axis. Each paint then copies the
 * strip below the plot onto the widget.
 */
#include "audio/ui/SpectrumScale.h"

#include "audio/ui/AxisTicks.h"
#include "audio/ui/ScaleStyle.h"

#include <QPainter>

#include <cmath>

namespace audio::ui {

// One tick length plus one line of text: what paintBackdrop draws below the plot.
int SpectrumScale::height(const QFont& font) {
    const QFontMetrics metrics(font);
    return ScaleStyle::tickLength(metrics) + metrics.height();
}

void SpectrumScale::paint(QPainter& painter, const QRect& content, const QRect& plot,
                          const FrequencyAxis& axis, const QFont& font, qreal devicePixelRatio) {
    // The backdrop image covers the content area from its top-left corner, so the plot is moved
    // into those coordinates.
    const QRect local = plot.translated(-content.topLeft());
    const QString key = ScaleBackdrop::geometryKey(content, local, devicePixelRatio, font) +
                        QStringLiteral(" %1 %2 %3")
                            .arg(static_cast<int>(axis.scale))
                            .arg(axis.lowHz)
                            .arg(axis.highHz);
    if (backdrop_.renew(key, content.size(), devicePixelRatio, ScaleStyle{}.ground)) {
        paintBackdrop(local, axis, font);
    }
    // Only the rows below the plot are copied; the bars cover the rest.
    backdrop_.blit(
        painter, content.topLeft(),
        QRect(0, local.bottom() + 1, content.width(), content.height() - local.bottom() - 1));
}

void SpectrumScale::paintBackdrop(const QRect& plot, const FrequencyAxis& axis, const QFont& font) {
    QImage& image = backdrop_.image();
    const QRect bounds(QPoint(0, 0), image.deviceIndependentSize().toSize());
    QPainter p(&image);
    p.setFont(font);
    const QFontMetrics metrics(font);
    const ScaleStyle style;
    const int tickLength = ScaleStyle::tickLength(metrics);
    // Labels need their own width and a little air on both sides.
    const int labelSpacing =
        metrics.horizontalAdvance(QStringLiteral("20k")) + 2 * metrics.averageCharWidth();

    for (const AxisTick& tick : frequencyTicks(axis, plot.width(), labelSpacing)) {
        const qreal x = plot.left() + tick.position * plot.width();
        // Unlabelled ticks are drawn at half length.
        const int length = tick.label.isEmpty() ? tickLength / 2 : tickLength;
        p.setPen(style.tick);
        p.drawLine(QPointF(x, plot.bottom() + 1), QPointF(x, plot.bottom() + length));
        if (tick.label.isEmpty()) {
            continue;
        }
        const int width = metrics.horizontalAdvance(tick.label);
        // Keeps a label inside the image: a 20 px label for a tick at x = 3 would start at -7 and
        // is moved to 0.
        const int left = std::clamp(static_cast<int>(std::lround(x - width / 2.0)), bounds.left(),
                                    bounds.right() + 1 - width);
        p.setPen(style.ink);
        p.drawText(QRect(left, plot.bottom() + 1 + tickLength, width, metrics.height()),
                   Qt::AlignCenter, tick.label);
    }
}

} // namespace audio::ui
