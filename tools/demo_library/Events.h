#pragma once

#include "Sound.h"

namespace demo {

double dbToGain(double db);

// 1 inside [0, length], easing in and out over `ramp` seconds with raised cosines, 0 outside.
double gate(double t, double length, double ramp);

// A struck partial: short attack, then exponential decay with time constant `decay`.
void addDecayingSine(Sound& s, double start, double freq, double amp, double decay,
                     double attack = 0.002);

// A sine whose pitch moves exponentially from f0 to f1, eased in and out over `ramp` seconds.
void addGlide(Sound& s, double start, double length, double f0, double f1, double amp, double ramp);

// A steady sine with soft edges: beeps, Morse elements, dial tones.
void addBeep(Sound& s, double start, double length, double freq, double amp, double ramp = 0.005);

} // namespace demo
