#include "audio/ui/VolumeWheel.h"

#include "audio/ui/KnobTexture.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audio::ui {

namespace {

constexpr int kSingleStep = 512;
constexpr int kPageStep = 4096;
constexpr int kTickCount = 11;
constexpr int kMajorTickEvery = 5;
// Degrees, counter-clockwise from 3 o'clock as in trigonometry: 7:30 o'clock, swept clockwise.
constexpr double kSweepStartDegrees = 225.0;
constexpr double kSweepDegrees = 270.0;
// Vertical drag distance, in knob diameters, that covers the whole range.
constexpr double kDragDiameters = 3.0;

QPointF onCircle(QPointF centre, double radius, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    return centre + QPointF(radius * std::cos(radians), -radius * std::sin(radians));
}

} // namespace

// Every proportion is a fraction of the shorter side, so the wheel looks the same at any size.
struct VolumeWheel::Geometry {
    QPointF centre;
    double scaleRadius;
    double majorTickLength;
    double minorTickLength;
    double majorTickWidth;
    double minorTickWidth;
    double focusRadius;
    double focusWidth;
    double knobRadius;
    double faceRadius;
    double pointerDistance;
    double pointerRadius;
};

VolumeWheel::Geometry VolumeWheel::geometry() const {
    const double side = std::min(width(), height());
    Geometry g{};
    g.centre = QPointF(width() / 2.0, height() / 2.0);
    // Half a pixel in, so antialiased tick ends are not cut at the widget edge.
    g.scaleRadius = side / 2.0 - 0.5;
    g.majorTickLength = side * 0.13;
    g.minorTickLength = side * 0.075;
    g.majorTickWidth = std::max(1.5, side / 30.0);
    g.minorTickWidth = std::max(1.0, side / 60.0);
    const double gap = side * 0.045;
    g.knobRadius = std::max(1.0, g.scaleRadius - g.majorTickLength - gap);
    g.focusWidth = std::max(1.0, gap * 0.6);
    g.focusRadius = g.knobRadius + gap / 2.0;
    g.faceRadius = g.knobRadius * 0.84;
    g.pointerDistance = g.knobRadius * 0.62;
    g.pointerRadius = std::max(1.5, g.knobRadius * 0.12);
    return g;
}

VolumeWheel::VolumeWheel(QWidget* parent) : QAbstractSlider(parent), texture_(knobTexture()) {
    setRange(0, kMaximum);
    setSingleStep(kSingleStep);
    setPageStep(kPageStep);
    setValue(kStartValue);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Volume"));
    connect(this, &QAbstractSlider::actionTriggered, this, &VolumeWheel::onActionTriggered);
    connect(this, &QAbstractSlider::valueChanged, this, &VolumeWheel::onValueChanged);
}

QSize VolumeWheel::sizeHint() const {
    const int side = fontMetrics().height() * 4;
    return {side, side};
}

QSize VolumeWheel::minimumSizeHint() const {
    const int side = fontMetrics().height() * 2;
    return {side, side};
}

// QAbstractSlider moves the slider position first, reports the action, then applies the
// position as the value. So here the value has not moved yet and we can tell whether it will.
void VolumeWheel::onActionTriggered() {
    userChangePending_ = sliderPosition() != value();
}

void VolumeWheel::onValueChanged() {
    if (userChangePending_) {
        userChangePending_ = false;
        emit changed();
    }
}

void VolumeWheel::resizeEvent(QResizeEvent* event) {
    QAbstractSlider::resizeEvent(event);
    staticParts_ = QPixmap();
}

void VolumeWheel::changeEvent(QEvent* event) {
    QAbstractSlider::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
    case QEvent::StyleChange:
        staticParts_ = QPixmap();
        update();
        break;
    default:
        break;
    }
}

void VolumeWheel::drawStaticParts() {
    const qreal dpr = devicePixelRatioF();
    staticParts_ = QPixmap(size() * dpr);
    staticParts_.setDevicePixelRatio(dpr);
    staticParts_.fill(palette().color(QPalette::Button));
    const Geometry g = geometry();

    QPainter p(&staticParts_);
    p.setRenderHint(QPainter::Antialiasing);

    const QColor tickColour = isEnabled() ? QColor(Qt::black) : palette().color(QPalette::Dark);
    for (int i = 0; i < kTickCount; ++i) {
        const bool major = i % kMajorTickEvery == 0;
        const double degrees = kSweepStartDegrees - kSweepDegrees * i / (kTickCount - 1);
        const double length = major ? g.majorTickLength : g.minorTickLength;
        p.setPen(QPen(tickColour, major ? g.majorTickWidth : g.minorTickWidth, Qt::SolidLine,
                      Qt::FlatCap));
        p.drawLine(onCircle(g.centre, g.scaleRadius, degrees),
                   onCircle(g.centre, g.scaleRadius - length, degrees));
    }

    // Soft shadow cast down and to the right, as if lit from the top left like the bevels.
    const QPointF shadowCentre = g.centre + QPointF(g.knobRadius, g.knobRadius) * 0.06;
    QRadialGradient shadow(shadowCentre, g.knobRadius * 1.1);
    shadow.setColorAt(0.82, QColor(0, 0, 0, 110));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(shadowCentre, g.knobRadius * 1.1, g.knobRadius * 1.1);

    // Chamfered rim: bright where it faces the light, dark on the far side.
    const QPointF topLeft = g.centre - QPointF(g.knobRadius, g.knobRadius);
    const QPointF bottomRight = g.centre + QPointF(g.knobRadius, g.knobRadius);
    QLinearGradient rim(topLeft, bottomRight);
    rim.setColorAt(0.0, QColor(250, 250, 250));
    rim.setColorAt(0.5, QColor(170, 172, 176));
    rim.setColorAt(1.0, QColor(78, 80, 84));
    p.setBrush(rim);
    p.setPen(QPen(QColor(50, 52, 56), 1.0));
    p.drawEllipse(g.centre, g.knobRadius, g.knobRadius);

    // Brushed face, shaded the other way round so it reads as a slightly dished top.
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(texture_));
    p.drawEllipse(g.centre, g.faceRadius, g.faceRadius);
    QLinearGradient dish(topLeft, bottomRight);
    dish.setColorAt(0.0, QColor(0, 0, 0, 40));
    dish.setColorAt(1.0, QColor(255, 255, 255, 50));
    p.setBrush(dish);
    p.drawEllipse(g.centre, g.faceRadius, g.faceRadius);
}

void VolumeWheel::paintEvent(QPaintEvent*) {
    if (staticParts_.isNull() || staticParts_.deviceIndependentSize().toSize() != size()) {
        drawStaticParts();
    }
    QPainter p(this);
    p.drawPixmap(0, 0, staticParts_);
    p.setRenderHint(QPainter::Antialiasing);
    const Geometry g = geometry();

    if (hasFocus()) {
        QColor ring = palette().color(QPalette::Highlight);
        p.setPen(QPen(ring, g.focusWidth));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(g.centre, g.focusRadius, g.focusRadius);
    }

    const double fraction =
        maximum() > minimum()
            ? static_cast<double>(sliderPosition() - minimum()) / (maximum() - minimum())
            : 0.0;
    const QPointF dot =
        onCircle(g.centre, g.pointerDistance, kSweepStartDegrees - kSweepDegrees * fraction);
    // An engraved dot: dark hollow with a highlight on its lit-away lower right edge.
    const double lip = std::max(0.6, g.pointerRadius * 0.3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(dot + QPointF(lip, lip) * 0.5, g.pointerRadius, g.pointerRadius);
    p.setBrush(isEnabled() ? QColor(28, 30, 34) : palette().color(QPalette::Dark));
    p.drawEllipse(dot, g.pointerRadius, g.pointerRadius);
}

void VolumeWheel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    dragStartY_ = qRound(event->position().y());
    dragStartValue_ = value();
    setSliderDown(true);
    event->accept();
}

void VolumeWheel::mouseMoveEvent(QMouseEvent* event) {
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    const double span = std::max(1.0, kDragDiameters * 2.0 * geometry().knobRadius);
    const double moved = dragStartY_ - event->position().y();
    const double range = maximum() - minimum();
    // setSliderPosition reports a SliderMove action, which emits changed() if the value moves.
    setSliderPosition(dragStartValue_ + static_cast<int>(std::lround(moved * range / span)));
    event->accept();
}

void VolumeWheel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isSliderDown()) {
        event->ignore();
        return;
    }
    setSliderDown(false);
    event->accept();
}

} // namespace audio::ui
