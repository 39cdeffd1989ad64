/*
 * Paints overlays straight onto a display using the painter's current font. paintCornerBoxes lays
 * out a row of padded boxes from one top corner, all sized from the font metrics. readoutCorner
 * picks the side for the pointer readout, and paintFocusRing outlines the content in the highlight
 * colour. Each one that draws saves and restores the painter, so the caller's pen, brush and clip
 * survive.
 */
#include "audio/ui/DisplayOverlay.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace audio::ui {

namespace {

const QColor kBoxGround(0, 0, 0, 200);
const QColor kBoxEdge(255, 255, 255, 90);
const QColor kBoxText(255, 255, 255);

} // namespace

void paintCornerBoxes(QPainter& painter, const QRect& area, Qt::Corner corner,
                      const QStringList& texts) {
    if (texts.isEmpty() || area.isEmpty()) {
        return;
    }
    painter.save();
    // Clipping stops boxes that overflow a narrow area from spilling onto the frame.
    painter.setClipRect(area);
    const QFontMetrics metrics(painter.font());
    // Spacing follows the type, so the boxes grow with the font and the scale factor.
    const int padX = std::max(2, metrics.averageCharWidth() / 2);
    const int padY = std::max(1, metrics.descent() / 2);
    const int margin = std::max(2, metrics.averageCharWidth() / 3);
    const int height = metrics.height() + 2 * padY;
    const bool fromLeft = corner == Qt::TopLeftCorner || corner == Qt::BottomLeftCorner;

    // Counting from the right, x is the right edge just inside the margin, and each box is placed
    // with its right side there.
    int x = fromLeft ? area.left() + margin : area.right() + 1 - margin;
    for (const QString& text : texts) {
        const int width = metrics.horizontalAdvance(text) + 2 * padX;
        const QRect box(fromLeft ? x : x - width, area.top() + margin, width, height);
        painter.fillRect(box, kBoxGround);
        painter.setPen(kBoxEdge);
        // The half-pixel inset puts the 1 px edge on pixel centres, inside the box.
        painter.drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(kBoxText);
        painter.drawText(box.adjusted(padX, padY, -padX, -padY), Qt::AlignCenter, text);
        x += fromLeft ? width + margin : -(width + margin);
    }
    painter.restore();
}

Qt::Corner readoutCorner(const QRect& area, QPoint pointer) {
    // Pointer in the right half puts the readout on the left, and the reverse; the centre column
    // counts as right.
    return pointer.x() >= area.center().x() ? Qt::TopLeftCorner : Qt::TopRightCorner;
}

void paintFocusRing(QPainter& painter, const QRect& content, const QPalette& palette) {
    painter.save();
    painter.setPen(palette.color(QPalette::Highlight));
    painter.setBrush(Qt::NoBrush);
    // Widened one pixel up and left, then shifted half a pixel, the 1 px line lands on the ring of
    // pixels just outside content on all four sides.
    painter.drawRect(QRectF(content.adjusted(-1, -1, 0, 0)).adjusted(0.5, 0.5, 0.5, 0.5));
    painter.restore();
}

} // namespace audio::ui
