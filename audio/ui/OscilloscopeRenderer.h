#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

#include <cstddef>
#include <optional>
#include <span>

namespace audio::ui {

struct OscilloscopeStyle {
    QColor foreground{Qt::white};
    // Used for everything lit while the sound is not the one playing.
    QColor inactive{Qt::gray};
    QColor background{10, 12, 14};
    bool active = true;
    bool operator==(const OscilloscopeStyle&) const = default;
};

// Draws `samples` (expected in [-1, 1]; anything else is clipped, NaN reads as 0) across the whole
// of `target`, which keeps its size and should be Format_RGB32:
//  - a faint graticule, 10 divisions across and 8 down, centre line a little stronger;
//  - the min..max envelope of the signal within each pixel column, in a dimmed trace colour, so a
//    click shorter than a column stays visible however many samples share that column;
//  - the trace itself as a connected line through the samples, or through each column's mean
//    when there are more samples than columns.
// No samples draws a flat centre line. An inactive style draws in the inactive colour only.
void drawOscilloscope(QImage& target, std::span<const float> samples,
                      const OscilloscopeStyle& style);

// The same in two steps, so that a display drawing many frames of one size draws the unchanging
// part once and copies it: the background and graticule, then the signal over them.
void drawOscilloscopeGrid(QImage& target, const OscilloscopeStyle& style);
void drawOscilloscopeSignal(QImage& target, std::span<const float> samples,
                            const OscilloscopeStyle& style);

// The sample drawn nearest pixel column x when `count` samples are drawn `width` pixels wide:
// the inverse of the spread drawOscilloscope uses. Nothing for no samples or a column outside.
std::optional<std::size_t> sampleAtColumn(std::size_t count, int width, int x);

QImage renderOscilloscope(std::span<const float> samples, QSize size,
                          const OscilloscopeStyle& style);

} // namespace audio::ui
