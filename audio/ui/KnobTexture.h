#pragma once

#include <QImage>

namespace audio::ui {

// The 32 x 32 tile the volume knob's face is painted with: fine horizontal brushing on pale
// aluminium, 16 bits per pixel (Format_RGB16). Generated from a fixed seed, so it is the same on
// every run, and it tiles without visible seams.
QImage knobTexture();

} // namespace audio::ui
