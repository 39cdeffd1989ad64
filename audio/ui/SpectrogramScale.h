#pragma once

#include "audio/ui/ScaleBackdrop.h"
#include "audio/ui/SpectrogramSettings.h"

#include <QFont>
#include <QRect>

class QPainter;

namespace audio::ui {

// The spectrogram's scale: frequency ticks with labels on the left of the picture, and a slim
// colour bar with its levels in dB on the right.
class SpectrogramScale {
public:
    struct Margins {
        int left = 0;
        int right = 0;
    };
    // The room the scale takes beside a picture in a content area of `contentSize`.
    static Margins margins(QSize contentSize, const QFont& font,
                           const SpectrogramSettings& settings);

    // Paints the scale around `plot` inside `content` (both in widget coordinates).
    void paint(QPainter& painter, const QRect& content, const QRect& plot,
               const SpectrogramSettings& settings, const QFont& font, qreal devicePixelRatio);

private:
    void paintBackdrop(const QRect& plot, const SpectrogramSettings& settings, const QFont& font);

    ScaleBackdrop backdrop_;
};

} // namespace audio::ui
