#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class QFont;
class QPainter;

namespace audio::ui {

// The scale drawn around a display's picture (ticks, labels, colour bar), kept as an image at the
// screen's device pixel ratio so that text stays sharp, and drawn again only when what it shows
// changes. Each frame then only copies the strips beside the picture.
class ScaleBackdrop {
public:
    // Starts a fresh backdrop of `size` (logical pixels) when `key`, which names everything the
    // scale depends on, differs from last time; returns whether it did. The caller then paints on
    // image() in logical coordinates.
    bool renew(const QString& key, QSize size, qreal devicePixelRatio, const QColor& ground);
    // The part of a key every scale shares: where the picture lies in the content area, the
    // screen's scale and the font. Each scale appends what else it shows.
    static QString geometryKey(const QRect& content, const QRect& localPlot,
                               qreal devicePixelRatio, const QFont& font);
    QImage& image() { return image_; }

    // Copies `strip` (logical coordinates within the backdrop) to the same place relative to
    // `origin`.
    void blit(QPainter& painter, QPoint origin, const QRect& strip) const;

private:
    QString key_;
    QImage image_;
};

} // namespace audio::ui
