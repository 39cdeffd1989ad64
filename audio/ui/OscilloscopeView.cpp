#include "audio/ui/OscilloscopeView.h"

namespace audio::ui {

OscilloscopeView::OscilloscopeView(QWidget* parent) : BevelPanel(parent) {
    setAccessibleName(tr("Oscilloscope"));
}

void OscilloscopeView::showSamples(std::span<const float> latest) {
    samples_.assign(latest.begin(), latest.end());
    redraw();
}

void OscilloscopeView::setActive(bool active) {
    if (style_.active == active) {
        return;
    }
    style_.active = active;
    redraw();
}

void OscilloscopeView::setTraceStyle(const OscilloscopeStyle& style) {
    style_ = style;
    redraw();
}

void OscilloscopeView::contentResized(QSize) {
    redraw();
}

void OscilloscopeView::redraw() {
    const QSize size = contentPixelSize();
    if (picture_.size() != size) {
        picture_ = QImage(size, QImage::Format_RGB32);
    }
    drawOscilloscope(picture_, samples_, style_);
    update(contentRect());
}

} // namespace audio::ui
