/*
 * Draws the shared sunken frame into a cached image and composites it with a subclass's content
 * picture. drawFrame renders two bevels from the palette at the screen's scale. resizeEvent,
 * changeEvent and paintEvent rebuild the frame when size, palette, style or scale no longer match.
 * paintEvent also tracks the content size in device pixels and calls contentResized when it
 * changes. It then blits only the parts of the frame the dirty area needs, plus the picture from
 * paintContent, letting the frame's background show where no picture fits.
 */
#include "audio/ui/BevelPanel.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace audio::ui {

namespace {

constexpr int kBevelWidth = 1;
constexpr int kBorderWidth = 2;
constexpr int kBorderSpace = 1;
// Five pixels per side, so a 40 px square widget leaves a 30 px content square.
constexpr int kFrameInset = kBevelWidth + kBorderWidth + kBevelWidth + kBorderSpace;

// A 1 px bevel just inside `outer`: `topLeft` along the top and left edges, `bottomRight` along
// the bottom and right edges.
void drawBevel(QPainter& p, const QRect& outer, const QColor& topLeft, const QColor& bottomRight) {
    // The top and left edges run the full length, so the top-left corner takes topLeft. The bottom
    // and right edges start one pixel in, so the bottom-right corner takes bottomRight.
    p.fillRect(outer.left(), outer.top(), outer.width(), 1, topLeft);
    p.fillRect(outer.left(), outer.top(), 1, outer.height(), topLeft);
    p.fillRect(outer.left() + 1, outer.bottom(), outer.width() - 1, 1, bottomRight);
    p.fillRect(outer.right(), outer.top() + 1, 1, outer.height() - 1, bottomRight);
}

} // namespace

BevelPanel::BevelPanel(QWidget* parent) : QWidget(parent) {
    // Every pixel is covered by the frame or the content picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QRect BevelPanel::contentRect() const {
    const QRect inside = rect().adjusted(kFrameInset, kFrameInset, -kFrameInset, -kFrameInset);
    // At ten pixels or less in either direction the rectangle is invalid and is reported as empty.
    return inside.isValid() ? inside : QRect();
}

QSize BevelPanel::contentPixelSize() const {
    return contentRect().size() * devicePixelRatioF();
}

const QImage& BevelPanel::contentImage() const {
    // The default picture is null, so paintContent returns false and the frame's button colour
    // fills the content area.
    static const QImage none;
    return none;
}

QSize BevelPanel::minimumSizeHint() const {
    // The frame on both sides plus one pixel of content: the smallest size at which contentRect()
    // is not empty.
    return {2 * kFrameInset + 1, 2 * kFrameInset + 1};
}

void BevelPanel::contentResized(QSize) {}

bool BevelPanel::paintContent(QPainter& painter, const QRect& content) const {
    const QImage& picture = contentImage();
    // A picture not yet redrawn for the current pixel size is never stretched; the frame shows
    // until the subclass catches up.
    if (picture.isNull() || picture.size() != contentPixels_) {
        return false;
    }
    // Pixel for pixel: the picture measures the content area in device pixels.
    painter.drawImage(QRectF(content), picture);
    return true;
}

void BevelPanel::paintEvent(QPaintEvent* event) {
    const qreal scale = devicePixelRatioF();
    // Comparing the logical size and ratio also catches a change of scale that resizeEvent never
    // saw.
    if (frame_.deviceIndependentSize() != QSizeF(size()) || frame_.devicePixelRatio() != scale) {
        drawFrame();
    }
    // A move to a screen with another scale changes the pixel size without a resize.
    if (contentPixelSize() != contentPixels_) {
        contentPixels_ = contentPixelSize();
        contentResized(contentPixels_);
    }
    QPainter p(this);
    const QRect dirty = event->rect();
    const QRect content = contentRect();
    const auto drawFrameOver = [&](const QRect& area) {
        // The source rectangle is the logical area converted to device pixels within the frame
        // image.
        p.drawImage(QRectF(area), frame_,
                    QRectF(QPointF(area.topLeft()) * scale, QSizeF(area.size()) * scale));
    };
    // When only the content is dirty, the frame is skipped. Otherwise the frame is drawn first and
    // the content goes over it.
    if (!content.contains(dirty)) {
        drawFrameOver(dirty);
    }
    if (!content.isEmpty() && !paintContent(p, content)) {
        drawFrameOver(content);
    }
}

void BevelPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    drawFrame();
    // The frame is already rebuilt, so the next paintEvent finds matching sizes; the subclass can
    // redraw its picture before that paint.
    contentPixels_ = contentPixelSize();
    contentResized(contentPixels_);
}

void BevelPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        drawFrame();
        update();
    }
}

void BevelPanel::drawFrame() {
    const qreal scale = devicePixelRatioF();
    // The image is null when the size is empty, as for a zero-sized widget, and drawing is
    // skipped.
    frame_ = QImage(size() * scale, QImage::Format_RGB32);
    if (frame_.isNull()) {
        return;
    }
    // Drawn in the widget's coordinates, in device pixels.
    frame_.setDevicePixelRatio(scale);
    const QPalette& pal = palette();
    frame_.fill(pal.color(QPalette::Button));
    QPainter p(&frame_);
    const QRect outer = rect();
    // Outer bevel raised, light over dark. The inner one, three pixels in past the border, swaps
    // the colours to look lowered.
    drawBevel(p, outer, pal.color(QPalette::Light), pal.color(QPalette::Dark));
    const int innerBevel = kBevelWidth + kBorderWidth;
    drawBevel(p, outer.adjusted(innerBevel, innerBevel, -innerBevel, -innerBevel),
              pal.color(QPalette::Dark), pal.color(QPalette::Light));
}

} // namespace audio::ui
