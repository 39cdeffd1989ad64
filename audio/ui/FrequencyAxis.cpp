/*
 * Converts between frequencies and axis positions in 0..1, either linearly or by the log of the
 * frequency ratio, and divides the axis into equal pixel-row bands.
 */
#include "audio/ui/FrequencyAxis.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace audio::ui {

double FrequencyAxis::positionOf(double hz) const {
    if (scale == FrequencyScale::Linear) {
        return (hz - lowHz) / (highHz - lowHz);
    }
    if (!(hz > 0.0)) {
        return -std::numeric_limits<double>::infinity();
    }
    // On a 20..20000 Hz axis, 632.5 Hz (the geometric mean) gives log(31.6)/log(1000) = 0.5.
    return std::log(hz / lowHz) / std::log(highHz / lowHz);
}

double FrequencyAxis::frequencyAt(double position) const {
    if (scale == FrequencyScale::Linear) {
        return lowHz + position * (highHz - lowHz);
    }
    return lowHz * std::pow(highHz / lowHz, position);
}

double FrequencyAxis::middleOf(double fromHz, double toHz) const {
    if (scale == FrequencyScale::Linear) {
        return 0.5 * (fromHz + toHz);
    }
    return std::sqrt(fromHz * toHz);
}

FrequencyAxis frequencyAxis(FrequencyScale scale, double topHz) {
    if (scale == FrequencyScale::Logarithmic) {
        // Raising the top to at least 40 Hz keeps highHz / lowHz above 1, so the log denominator
        // in positionOf() is positive and never zero.
        return {scale, kLowestLogHz, std::max(topHz, 2.0 * kLowestLogHz)};
    }
    return {scale, 0.0, topHz};
}

FrequencyBand rowBand(const FrequencyAxis& axis, int row, int rows) {
    // Rows count down from the top. With rows = 4, row 0 has fromBottom = 3 and covers positions
    // 0.75 to 1.0.
    const int fromBottom = rows - 1 - row;
    const double low = axis.frequencyAt(static_cast<double>(fromBottom) / rows);
    const double high = axis.frequencyAt(static_cast<double>(fromBottom + 1) / rows);
    return {low, high, axis.middleOf(low, high)};
}

} // namespace audio::ui
