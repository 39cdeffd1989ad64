#pragma once

#include <QAbstractSlider>
#include <QImage>
#include <QPixmap>

namespace audio::ui {

// Rotary volume control, drawn by us.
//
// Geometry follows the widget: the scale circle touches the shorter side of the widget, the
// 11 ticks hang inward from it, and the knob fills what is left inside the longest tick, so the
// control scales to whatever size the layout gives it. The pointer dot sits at 62% of the knob
// radius (12 px on a 60 x 60 wheel). The sweep is 270 degrees, from 7:30 o'clock (0) clockwise
// to 4:30 o'clock (32768).
//
// Turned by dragging vertically (up is louder; a drag of three knob diameters covers the whole
// range), by the mouse wheel, and by the keys QAbstractSlider handles: arrows (512), PageUp and
// PageDown (4096), Home and End.
class VolumeWheel : public QAbstractSlider {
    Q_OBJECT

public:
    static constexpr int kMaximum = 32768;
    static constexpr int kStartValue = kMaximum / 2;

    explicit VolumeWheel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // After every change the user made (drag, wheel, keys), once per action and only when the
    // value moved. Not emitted by setValue(), so restoring a saved volume does not look like a
    // user edit. value() already holds the new value.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Geometry;
    Geometry geometry() const;
    void drawStaticParts();
    void onActionTriggered();
    void onValueChanged();

    QImage texture_;
    // Background, scale and knob body: everything that does not move with the value.
    QPixmap staticParts_;
    // Set when a user action is about to move the value; the value change itself then emits.
    bool userChangePending_ = false;
    int dragStartY_ = 0;
    int dragStartValue_ = 0;
};

} // namespace audio::ui
