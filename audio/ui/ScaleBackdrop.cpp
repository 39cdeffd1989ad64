/*
 * Caches a scale's drawing as an image in device pixels. renew allocates and fills a new image
 * only when the key differs or no image exists yet, and the caller paints on it only then. blit
 * copies logical rectangles of it each frame, scaling them by the image's stored ratio.
 */
#include "audio/ui/ScaleBackdrop.h"

#include <QFont>

#include <QPainter>

#include <cmath>

namespace audio::ui {

QString ScaleBackdrop::geometryKey(const QRect& content, const QRect& localPlot,
                                   qreal devicePixelRatio, const QFont& font) {
    return QStringLiteral("%1x%2 %3,%4,%5x%6 @%7 %8")
        .arg(content.width())
        .arg(content.height())
        .arg(localPlot.x())
        .arg(localPlot.y())
        .arg(localPlot.width())
        .arg(localPlot.height())
        .arg(devicePixelRatio)
        .arg(font.key());
}

bool ScaleBackdrop::renew(const QString& key, QSize size, qreal devicePixelRatio,
                          const QColor& ground) {
    if (key == key_ && !image_.isNull()) {
        return false;
    }
    key_ = key;
    // Rounded up so the image covers the whole area: 101 logical pixels at ratio 1.5 give 152.
    const QSize pixels(static_cast<int>(std::ceil(size.width() * devicePixelRatio)),
                       static_cast<int>(std::ceil(size.height() * devicePixelRatio)));
    image_ = QImage(pixels, QImage::Format_RGB32);
    image_.setDevicePixelRatio(devicePixelRatio);
    image_.fill(ground);
    return true;
}

void ScaleBackdrop::blit(QPainter& painter, QPoint origin, const QRect& strip) const {
    if (image_.isNull() || strip.isEmpty()) {
        return;
    }
    const qreal ratio = image_.devicePixelRatio();
    // The source rectangle is in device pixels, while the target stays in logical coordinates.
    const QRectF source(strip.x() * ratio, strip.y() * ratio, strip.width() * ratio,
                        strip.height() * ratio);
    painter.drawImage(QRectF(strip.translated(origin)), image_, source);
}

} // namespace audio::ui
