/*
 * Builds sounds by adding timed events onto an existing Sound's samples: decaying partials, pitch
 * glides and steady beeps, with gate shaping glide edges and dbToGain converting levels. Every
 * adder sums into the buffer rather than overwriting it, so recipes can layer events freely.
 */
#include "Events.h"

#include <algorithm>
#include <cmath>

#include "Oscillators.h"

namespace demo {

double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

double gate(double t, double length, double ramp) {
    if (t < 0.0 || t > length)
        return 0.0;
    const double edge = std::min(t, length - t);
    // With ramp 0.01 and t 0.005, edge is half the ramp and the cosine gives 0.5; a zero or
    // negative ramp means hard edges.
    if (ramp <= 0.0 || edge >= ramp)
        return 1.0;
    return 0.5 - 0.5 * std::cos(kTwoPi * 0.5 * edge / ramp);
}

void addDecayingSine(Sound& s, double start, double freq, double amp, double decay, double attack) {
    // Partials at or above 45% of the rate, or at zero or negative frequency, are skipped so
    // nothing aliases.
    if (freq >= 0.45 * s.rate || freq <= 0.0)
        return;
    // Stop once the partial has fallen 80 dB; nobody hears the rest and it keeps rendering fast.
    const double audible = decay * std::log(1e4) + attack;
    const std::size_t first = s.frameAt(start);
    const std::size_t last = s.frameAt(start + audible);
    const double w = kTwoPi * freq / s.rate;
    for (std::size_t i = first; i < last; ++i) {
        // Time counts from the event's first frame, so the attack sine peaks at 1 exactly at t =
        // attack and the decay continues from there without a jump.
        const double t = static_cast<double>(i - first) / s.rate;
        const double env =
            t < attack ? std::sin(0.25 * kTwoPi * t / attack) : std::exp(-(t - attack) / decay);
        s.samples[i] +=
            static_cast<float>(amp * env * std::sin(w * static_cast<double>(i - first)));
    }
}

void addGlide(Sound& s, double start, double length, double f0, double f1, double amp,
              double ramp) {
    const std::size_t first = s.frameAt(start);
    const std::size_t last = s.frameAt(start + length);
    const double ratio = f1 / f0;
    Phasor phase;
    for (std::size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / s.rate;
        // Exponential pitch: with f0 200 and f1 800, halfway through the pitch is 400, the
        // geometric midpoint.
        const double f = f0 * std::pow(ratio, t / length);
        const double v = std::sin(kTwoPi * phase.advance(f, s.rate));
        // Frames above 45% of the rate are silenced, but the phase keeps advancing, so the tone
        // returns without a phase jump.
        if (f < 0.45 * s.rate)
            s.samples[i] += static_cast<float>(amp * gate(t, length, ramp) * v);
    }
}

void addBeep(Sound& s, double start, double length, double freq, double amp, double ramp) {
    addGlide(s, start, length, freq, freq, amp, ramp);
}

} // namespace demo
