#pragma once

#include <QRgb>

namespace audio::ui {

// The colour maps the spectrogram offers. Lightness rises steadily along each, so loudness reads
// correctly whatever the map and even in print.
enum class ColourMap {
    // After matplotlib's "inferno": black at 0, through purple, red and orange, to pale yellow.
    Default,
    // Black to white.
    Greyscale,
    // After "cividis" (Nuñez, Anderton and Renslow, 2018): dark blue through grey to yellow,
    // built to look nearly the same to people with red-green colour-vision deficiencies.
    Cividis,
};

// Colour of a level from 0 (the bottom of the range) to 1 (full scale). Out-of-range levels
// clamp; NaN takes the colour of 0.
QRgb spectrogramColour(float level01, ColourMap map = ColourMap::Default);

} // namespace audio::ui
