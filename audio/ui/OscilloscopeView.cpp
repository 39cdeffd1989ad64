/*
 * Oscilloscope display that keeps a copy of the last samples fed and a cached picture. redraw()
 * redraws a grid image only when the size or style changes, copies it into the picture and draws
 * the signal over it. paintPicture() blits that picture, and readoutAt() maps a column back to a
 * sample's time and level.
 */
#include "audio/ui/OscilloscopeView.h"

#include "audio/ui/ReadoutFormat.h"
#include "audio/ui/SampleClamp.h"

#include <QPainter>

#include <cstring>

namespace audio::ui {

OscilloscopeView::OscilloscopeView(QWidget* parent) : LiveDisplay(parent) {
    setAccessibleName(tr("Oscilloscope"));
}

void OscilloscopeView::showSamples(std::span<const float> latest) {
    if (isFrozen()) {
        return;
    }
    // The samples are copied so they outlive the caller's buffer; the readout keeps using them
    // while the display is frozen.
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
        grid_ = QImage(size, QImage::Format_RGB32);
        // New images hold no grid yet, so clearing gridStyle_ forces the comparison below to
        // redraw it.
        gridStyle_.reset();
    }
    if (gridStyle_ != style_) {
        drawOscilloscopeGrid(grid_, style_);
        gridStyle_ = style_;
    }
    // A byte copy is valid because both images were made with the same size and format. A zero
    // size leaves picture_ null, so the copy is skipped.
    if (!picture_.isNull()) {
        std::memcpy(picture_.bits(), grid_.constBits(),
                    static_cast<std::size_t>(grid_.sizeInBytes()));
    }
    drawOscilloscopeSignal(picture_, samples_, style_);
    update(contentRect());
}

bool OscilloscopeView::paintPicture(QPainter& painter, const QRect& content) const {
    // Between a resize and the next redraw the sizes differ; returning false shows the background
    // instead of a stretched picture.
    if (picture_.isNull() || picture_.size() != contentPixelSize()) {
        return false;
    }
    // Pixel for pixel: the picture measures the content area in device pixels.
    painter.drawImage(QRectF(content), picture_);
    return true;
}

QString OscilloscopeView::readoutAt(QPoint inPicture) const {
    const auto index = sampleAtColumn(samples_.size(), picture_.width(), inPicture.x());
    if (!index) {
        return {};
    }
    // For example, index 480 at a 48000 Hz rate gives 10 ms.
    const double ms = 1000.0 * static_cast<double>(*index) / sampleRate_;
    return formatMilliseconds(ms) + QStringLiteral("  \u00b7  ") +
           formatDbfs(clampedSample(samples_[*index]));
}

} // namespace audio::ui
