#pragma once

namespace audio::ui {

enum class FrequencyScale { Linear, Logarithmic };

// The lowest frequency a logarithmic axis shows: the bottom of human hearing. Below it a log axis
// would spend ever more of the display on ever less sound.
inline constexpr double kLowestLogHz = 20.0;

// Maps frequencies to positions along a display axis and back. Position 0 is lowHz (the bottom or
// the left edge), 1 is highHz. Frequencies outside the range map outside [0, 1]; on a logarithmic
// axis 0 Hz and below lie infinitely far down.
struct FrequencyAxis {
    FrequencyScale scale = FrequencyScale::Linear;
    double lowHz = 0.0;
    double highHz = 1.0;

    double positionOf(double hz) const;
    double frequencyAt(double position) const;
    // The frequency halfway along the stretch [from, to] as the eye sees it: the arithmetic mean
    // on a linear axis, the geometric mean on a logarithmic one.
    double middleOf(double fromHz, double toHz) const;
};

// The axis a display of the band from 0 Hz to topHz uses: linear from 0 Hz, or logarithmic from
// kLowestLogHz.
FrequencyAxis frequencyAxis(FrequencyScale scale, double topHz);

// Frequency band of one pixel row when `rows` rows fill the axis, row 0 at the top (highHz).
struct FrequencyBand {
    double lowHz = 0.0;
    double highHz = 0.0;
    double middleHz = 0.0;
};
FrequencyBand rowBand(const FrequencyAxis& axis, int row, int rows);

} // namespace audio::ui
