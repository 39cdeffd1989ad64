/*
 * Implements three filters that keep per-sample state: a biquad whose lowpass, highpass and
 * bandpass setters only rewrite coefficients, a one-pole smoother and a DC blocker.
 */
#include "Filters.h"

#include <algorithm>
#include <cmath>

#include "Oscillators.h"

namespace demo {

namespace {

struct Angle {
    double cosw;
    double alpha;
};

Angle angleFor(double rate, double freq, double q) {
    // Clamping keeps the angle between 0 and just under half a turn, so a sweep pushed past either
    // end still yields usable coefficients.
    const double f = std::clamp(freq, 1.0, 0.49 * rate);
    const double w = kTwoPi * f / rate;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
}

} // namespace

// Everything is divided by a0 once here, so process needs no division and treats a0 as 1.
void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::lowpass(double rate, double freq, double q) {
    const auto [c, a] = angleFor(rate, freq, q);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::highpass(double rate, double freq, double q) {
    const auto [c, a] = angleFor(rate, freq, q);
    set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::bandpass(double rate, double freq, double q) {
    const auto [c, a] = angleFor(rate, freq, q);
    set(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

double Biquad::process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

OnePoleLowpass::OnePoleLowpass(double rate, double cutoff)
    : a_(1.0 - std::exp(-kTwoPi * cutoff / rate)) {}

// r sits just under 1, putting the corner near 10 Hz; at 48000 Hz r is about 0.9987.
DcBlocker::DcBlocker(double rate) : r_(1.0 - kTwoPi * 10.0 / rate) {}

double DcBlocker::process(double x) {
    const double y = x - x1_ + r_ * y1_;
    x1_ = x;
    y1_ = y;
    return y;
}

} // namespace demo
