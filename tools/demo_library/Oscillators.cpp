/*
 * Sine, sawtooth and square oscillators, each stepping its own Phasor by freq/rate per call and
 * shaping the phase from before the step; saw and square subtract polyBLEP corrections that smooth
 * each jump over one sample on either side.
 */
#include "Oscillators.h"

#include <cmath>

namespace demo {

namespace {

double polyBlep(double t, double dt) {
    if (t < dt) {
        const double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

double wrap(double p) {
    return p - std::floor(p);
}

} // namespace

double SineOsc::next(double freq, double rate) {
    return std::sin(kTwoPi * phasor_.advance(freq, rate));
}

double SawOsc::next(double freq, double rate) {
    const double dt = freq / rate;
    const double t = phasor_.advance(freq, rate);
    return 2.0 * t - 1.0 - polyBlep(t, dt);
}

double SquareOsc::next(double freq, double rate) {
    const double dt = freq / rate;
    const double t = phasor_.advance(freq, rate);
    double v = t < duty_ ? 1.0 : -1.0;
    v += polyBlep(t, dt);
    // Shifts the falling edge at duty to phase 0 so the same correction fits it; duty 0.5 and t
    // 0.5 give 0.
    v -= polyBlep(wrap(t + 1.0 - duty_), dt);
    return v;
}

} // namespace demo
