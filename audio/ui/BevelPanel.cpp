#include "audio/ui/BevelPanel.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace audio::ui {

namespace {

constexpr int kBevelWidth = 1;
constexpr int kBorderWidth = 2;
constexpr int kBorderSpace = 1;
constexpr int kFrameInset = kBevelWidth + kBorderWidth + kBevelWidth + kBorderSpace;

// A 1 px bevel just inside `outer`: `topLeft` along the top and left edges, `bottomRight` along
// the bottom and right edges.
void drawBevel(QPainter& p, const QRect& outer, const QColor& topLeft, const QColor& bottomRight) {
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
    return inside.isValid() ? inside : QRect();
}

const QImage& BevelPanel::contentImage() const {
    static const QImage none;
    return none;
}

QSize BevelPanel::minimumSizeHint() const {
    return {2 * kFrameInset + 1, 2 * kFrameInset + 1};
}

void BevelPanel::contentResized(QSize) {}

bool BevelPanel::paintContent(QPainter& painter, const QRect& content) const {
    const QImage& picture = contentImage();
    if (picture.isNull() || picture.size() != content.size()) {
        return false;
    }
    painter.drawImage(content.topLeft(), picture);
    return true;
}

void BevelPanel::paintEvent(QPaintEvent* event) {
    if (frame_.size() != size()) {
        drawFrame();
    }
    QPainter p(this);
    const QRect dirty = event->rect();
    const QRect content = contentRect();
    if (!content.contains(dirty)) {
        p.drawImage(dirty, frame_, dirty);
    }
    if (!content.isEmpty() && !paintContent(p, content)) {
        p.drawImage(content, frame_, content);
    }
}

void BevelPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    drawFrame();
    contentResized(contentRect().size());
}

void BevelPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        drawFrame();
        update();
    }
}

void BevelPanel::drawFrame() {
    frame_ = QImage(size(), QImage::Format_RGB32);
    if (frame_.isNull()) {
        return;
    }
    const QPalette& pal = palette();
    frame_.fill(pal.color(QPalette::Button));
    QPainter p(&frame_);
    const QRect outer = rect();
    drawBevel(p, outer, pal.color(QPalette::Light), pal.color(QPalette::Dark));
    const int innerBevel = kBevelWidth + kBorderWidth;
    drawBevel(p, outer.adjusted(innerBevel, innerBevel, -innerBevel, -innerBevel),
              pal.color(QPalette::Dark), pal.color(QPalette::Light));
}

} // namespace audio::ui
