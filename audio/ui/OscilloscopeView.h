#pragma once

#include "audio/ui/LiveDisplay.h"
#include "audio/ui/OscilloscopeRenderer.h"

#include <optional>
#include <span>
#include <vector>

namespace audio::ui {

// Live waveform of what is playing.
class OscilloscopeView : public LiveDisplay {
    Q_OBJECT

public:
    explicit OscilloscopeView(QWidget* parent = nullptr);

    // Shows these samples across the full width, replacing the previous trace. Meant for the
    // latest few hundred samples of the output (about 512 at 44.1 kHz, i.e. 12 ms); any count
    // works. The samples are copied, so the caller's buffer can be reused at once. Ignored while
    // frozen.
    void showSamples(std::span<const float> latest);

    // The rate of the samples shown, for the readout's times.
    void setSampleRate(int rate) { sampleRate_ = rate > 0 ? rate : sampleRate_; }
    int sampleRate() const { return sampleRate_; }

    // An inactive display redraws its last trace in the inactive colour.
    void setActive(bool active);
    bool isActive() const { return style_.active; }

    void setTraceStyle(const OscilloscopeStyle& style);
    const OscilloscopeStyle& traceStyle() const { return style_; }

    const QImage& contentImage() const override { return picture_; }

    QString readoutAt(QPoint inPicture) const override;

protected:
    void contentResized(QSize size) override;
    bool paintPicture(QPainter& painter, const QRect& content) const override;

private:
    void redraw();

    OscilloscopeStyle style_;
    std::vector<float> samples_;
    int sampleRate_ = 44100;
    QImage picture_;
    // The background and graticule, drawn once for a size and a style and copied every frame.
    QImage grid_;
    std::optional<OscilloscopeStyle> gridStyle_;
};

} // namespace audio::ui
