#pragma once

#include <vector>

#include "Sound.h"

namespace demo {

// Turns a recipe's raw output into finished interleaved frames: offset removed, both ends faded
// so playback never starts or stops with a click, spread over `channels`, and scaled so the
// loudest sample sits exactly at `peakDb` dBFS.
std::vector<float> master(const Sound& sound, int channels, double peakDb);

} // namespace demo
