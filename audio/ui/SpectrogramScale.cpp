/*
 * Draws the spectrogram's frequency scale to the left of the picture, and its colour bar with
 * level labels to the right. margins measures the widest labels to size both sides. paint builds a
 * key from the geometry and the settings the scale shows, repaints the cached backdrop only when
 * the key changes, and then copies the strips beside the plot each frame. Ticks come from
 * frequencyTicks and levelTicks, spaced rowSpacing apart.
 */
#include "audio/ui/SpectrogramScale.h"

#include "audio/ui/AxisTicks.h"
#include "audio/ui/ScaleStyle.h"
#include "audio/ui/SpectrogramColour.h"

#include <QPainter>

#include <cmath>

namespace audio::ui {

namespace {

std::vector<AxisTick> ticksFor(int height, const QFontMetrics& metrics,
                               const SpectrogramSettings& settings) {
    return frequencyTicks(frequencyAxis(settings.frequencyScale, settings.analysisRate / 2.0),
                          height, ScaleStyle::rowSpacing(metrics));
}

std::vector<int> levelsFor(int height, const QFontMetrics& metrics,
                           const SpectrogramSettings& settings) {
    return levelTicks(static_cast<int>(std::lround(settings.rangeDb())), height,
                      ScaleStyle::rowSpacing(metrics));
}

QString levelLabel(int db) {
    QString label = QString::number(db);
    if (db < 0) {
        // The leading hyphen becomes a real minus sign, and only 0 dB, at the top of the bar,
        // carries the unit.
        label[0] = QChar(0x2212);
    }
    return db == 0 ? label + QStringLiteral(" dB") : label;
}

int barWidth(const QFontMetrics& metrics) {
    return std::max(4, metrics.height() / 2);
}

// Where level or frequency position p (0 at the bottom, 1 at the top) lies on a picture `height`
// rows tall starting at `top`: the row holding it, whose pixel centre the tick marks.
qreal rowCentre(const QRect& plot, double position) {
    const int rows = plot.height();
    // On a 100-row plot with top 10, position 0 gives 109.5, and position 1, clamped to the top
    // row, gives 10.5.
    const int fromBottom = std::clamp(static_cast<int>(std::floor(position * rows)), 0, rows - 1);
    return plot.top() + (rows - 1 - fromBottom) + 0.5;
}

// Draws `text` with its vertical centre at y, kept within `bounds`.
void drawLabel(QPainter& p, const QFontMetrics& metrics, const QRect& bounds, int x, qreal y,
               int width, Qt::Alignment align, const QString& text) {
    const int height = metrics.height();
    // The upper bound is the last top at which the whole text height still fits, so labels near
    // the ends are not cut off.
    const int top = std::clamp(static_cast<int>(std::lround(y - height / 2.0)), bounds.top(),
                               bounds.bottom() + 1 - height);
    p.drawText(QRect(x, top, width, height), align | Qt::AlignVCenter, text);
}

} // namespace

SpectrogramScale::Margins SpectrogramScale::margins(QSize contentSize, const QFont& font,
                                                    const SpectrogramSettings& settings) {
    const QFontMetrics metrics(font);
    int labelWidth = 0;
    for (const AxisTick& tick : ticksFor(contentSize.height(), metrics, settings)) {
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(tick.label));
    }
    int levelWidth = 0;
    for (int db : levelsFor(contentSize.height(), metrics, settings)) {
        levelWidth = std::max(levelWidth, metrics.horizontalAdvance(levelLabel(db)));
    }
    const int gap = ScaleStyle::gap(metrics);
    const int tick = ScaleStyle::tickLength(metrics);
    // The left side is gap, widest frequency label, gap, tick. The right side is gap, bar, tick,
    // gap, widest level label, gap: the same offsets paintBackdrop draws at.
    return {gap + labelWidth + gap + tick, gap + barWidth(metrics) + tick + gap + levelWidth + gap};
}

void SpectrogramScale::paint(QPainter& painter, const QRect& content, const QRect& plot,
                             const SpectrogramSettings& settings, const QFont& font,
                             qreal devicePixelRatio) {
    const QRect local = plot.translated(-content.topLeft());
    // The key must name everything the backdrop shows: geometry and font, then the axis scale,
    // colour map, range and analysis rate.
    const QString key = ScaleBackdrop::geometryKey(content, local, devicePixelRatio, font) +
                        QStringLiteral(" %1 %2 %3 %4")
                            .arg(static_cast<int>(settings.frequencyScale))
                            .arg(static_cast<int>(settings.colourMap))
                            .arg(settings.rangeDb())
                            .arg(settings.analysisRate);
    if (backdrop_.renew(key, content.size(), devicePixelRatio, ScaleStyle{}.ground)) {
        paintBackdrop(local, settings, font);
    }
    const QRect whole(QPoint(0, 0), content.size());
    // Only the strips left and right of the plot are copied; the plot area is left for the
    // picture.
    backdrop_.blit(painter, content.topLeft(), QRect(0, 0, local.left(), content.height()));
    backdrop_.blit(painter, content.topLeft(),
                   QRect(local.right() + 1, 0, whole.right() - local.right(), content.height()));
}

void SpectrogramScale::paintBackdrop(const QRect& plot, const SpectrogramSettings& settings,
                                     const QFont& font) {
    QImage& image = backdrop_.image();
    const qreal ratio = image.devicePixelRatio();
    const QRect bounds(QPoint(0, 0), image.deviceIndependentSize().toSize());
    QPainter p(&image);
    p.setFont(font);
    const QFontMetrics metrics(font);
    const ScaleStyle style;
    const int gap = ScaleStyle::gap(metrics);
    const int tickLength = ScaleStyle::tickLength(metrics);

    // Frequencies on the left, the ticks reaching to the picture's edge.
    const FrequencyAxis axis = frequencyAxis(settings.frequencyScale, settings.analysisRate / 2.0);
    for (const AxisTick& tick :
         frequencyTicks(axis, plot.height(), ScaleStyle::rowSpacing(metrics))) {
        const qreal y = rowCentre(plot, tick.position);
        // Unlabelled ticks are drawn at half length.
        const int length = tick.label.isEmpty() ? tickLength / 2 : tickLength;
        p.setPen(style.tick);
        // The line stops just short of the plot's left edge so it does not touch the picture.
        p.drawLine(QPointF(plot.left() - length, y), QPointF(plot.left() - 0.01, y));
        if (!tick.label.isEmpty()) {
            p.setPen(style.ink);
            const int right = plot.left() - tickLength - gap;
            drawLabel(p, metrics, bounds, 0, y, right, Qt::AlignRight, tick.label);
        }
    }

    // The colour bar, one device pixel row at a time so it is as smooth as the screen allows.
    const int barLeft = plot.right() + 1 + gap;
    const int width = barWidth(metrics);
    // With 200 logical rows at ratio 1.5, the bar has 300 rows, each 1/1.5 logical pixels tall.
    // Each row's level is taken at its centre, running from just under 1 at the top to just over 0
    // at the bottom.
    const int deviceRows = static_cast<int>(std::lround(plot.height() * ratio));
    for (int i = 0; i < deviceRows; ++i) {
        const float level = 1.0f - (static_cast<float>(i) + 0.5f) / static_cast<float>(deviceRows);
        p.fillRect(QRectF(barLeft, plot.top() + i / ratio, width, 1.0 / ratio),
                   QColor::fromRgb(spectrogramColour(level, settings.colourMap)));
    }
    const double range = settings.rangeDb();
    const int labelLeft = barLeft + width + tickLength + gap;
    for (int db : levelsFor(plot.height(), metrics, settings)) {
        // Level db lies at 1 + db / range, the same mapping SpectrogramImage colours with: with a
        // 60 dB range, −30 dB is halfway up.
        const qreal y = rowCentre(plot, 1.0 + db / range);
        p.setPen(style.tick);
        p.drawLine(QPointF(barLeft + width, y), QPointF(barLeft + width + tickLength, y));
        p.setPen(style.ink);
        drawLabel(p, metrics, bounds, labelLeft, y, bounds.right() + 1 - labelLeft, Qt::AlignLeft,
                  levelLabel(db));
    }
}

} // namespace audio::ui
