#pragma once

#include <QRgb>

namespace audio::ui {

// Perceptually ordered colour map for spectrogram levels, after matplotlib's "inferno": black at
// 0, through purple, red and orange, to pale yellow at 1. Brightness rises steadily along it, so
// loudness reads correctly even in greyscale. Out-of-range levels clamp; NaN is black.
QRgb spectrogramColour(float level01);

} // namespace audio::ui
