#pragma once

#include "audio/ui/FrequencyAxis.h"
#include "audio/ui/ScaleBackdrop.h"

#include <QFont>
#include <QRect>

class QPainter;

namespace audio::ui {

// The spectrum's scale: frequency ticks with labels along the base of the bars.
class SpectrumScale {
public:
    // The room the scale takes below the bars.
    static int height(const QFont& font);

    // Paints the scale under `plot` inside `content` (both in widget coordinates); `axis` runs
    // along the plot's width.
    void paint(QPainter& painter, const QRect& content, const QRect& plot,
               const FrequencyAxis& axis, const QFont& font, qreal devicePixelRatio);

private:
    void paintBackdrop(const QRect& plot, const FrequencyAxis& axis, const QFont& font);

    ScaleBackdrop backdrop_;
};

} // namespace audio::ui
