#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

class QPainter;

namespace audio::ui {

// The sunken frame the oscilloscope, spectrum and spectrogram share, drawn from the palette so it
// matches the rest of the window: from the outside in, a raised 1 px bevel, a 2 px border in the
// button-face colour, a lowered 1 px bevel, 1 px of space, then the content.
//
// The frame is drawn once per size or palette change into an image; painting then only blits
// that image and the subclass's finished picture, so a display can redraw at audio rate without
// touching the frame.
//
// On a scaled screen both are drawn in device pixels, so the displays stay as sharp as the text
// around them instead of being blown up from a picture at the unscaled size.
class BevelPanel : public QWidget {
    Q_OBJECT

public:
    explicit BevelPanel(QWidget* parent = nullptr);

    // Where the content goes, in widget coordinates; empty when the widget is too small.
    QRect contentRect() const;

    // The content area in device pixels: contentRect().size() times the screen's scale.
    QSize contentPixelSize() const;

    // The picture shown in contentRect(), drawn at contentPixelSize() (and shown only at that
    // size). A bare panel shows none.
    virtual const QImage& contentImage() const;

    QSize minimumSizeHint() const override;

protected:
    // Lets a subclass redraw its picture when the content area changes size in device pixels:
    // when the widget is resized, or moved to a screen with another scale.
    virtual void contentResized(QSize pixelSize);
    // Draws the picture, pixel for pixel, into `content` (widget coordinates); false when there
    // is nothing to draw at that size, so the frame's background shows instead. By default it
    // draws contentImage().
    virtual bool paintContent(QPainter& painter, const QRect& content) const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void drawFrame();

    QImage frame_;
    QSize contentPixels_;
};

} // namespace audio::ui
