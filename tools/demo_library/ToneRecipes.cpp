// Steady and gliding pitched tones: the plainest things to tell apart by ear.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "Events.h"
#include "Filters.h"
#include "Oscillators.h"
#include "Recipe.h"

namespace demo {

namespace {

// Frequency ratio for n equal-tempered semitones: 12 gives 2.0, 7 gives about 1.498.
double semitones(double n) {
    return std::pow(2.0, n / 12.0);
}

// A few harmonics around one phase, so that a timbre follows the pitch through glides.
double harmonics(double phase, std::initializer_list<double> amps) {
    double v = 0.0;
    // Harmonic numbers start at 1, so the first amplitude weights the fundamental.
    double k = 1.0;
    for (double a : amps) {
        v += a * std::sin(kTwoPi * phase * k);
        k += 1.0;
    }
    return v;
}

} // namespace

void sine(Sound& s, Take& take) {
    // Uniform in octaves within one octave of 440 Hz, roughly 220 to 880 Hz; take.pitch is not
    // used.
    const double f = 440.0 * std::pow(2.0, take.rng.range(-1.0, 1.0));
    SineOsc osc;
    for (float& x : s.samples)
        x = static_cast<float>(osc.next(f, s.rate));
}

void chord(Sound& s, Take& take) {
    static constexpr std::array<std::array<int, 4>, 4> shapes{{
        {0, 4, 7, 12}, // major
        {0, 3, 7, 12}, // minor
        {0, 4, 7, 10}, // dominant seventh
        {0, 5, 7, 12}, // suspended
    }};
    // Takes 1 to 4 get major, minor, seventh and suspended; take 5 wraps back to major.
    const auto& shape = shapes[static_cast<std::size_t>(take.number - 1) % shapes.size()];
    const double root = 220.0 * take.pitch;
    for (std::size_t n = 0; n < shape.size(); ++n) {
        const double f = root * semitones(shape[n]);
        // Notes enter 15 ms apart plus up to 10 ms of jitter, like a strum.
        const double start = 0.015 * static_cast<double>(n) + take.rng.range(0.0, 0.01);
        const double amp = n == 3 ? 0.5 : 1.0;
        Phasor phase(take.rng.uniform());
        for (std::size_t i = s.frameAt(start); i < s.frames(); ++i) {
            const double t = static_cast<double>(i) / s.rate - start;
            // 30 ms linear attack, then decay with a 3.5 s time constant: about 0.37 at 3.5 s.
            const double env = std::min(1.0, t / 0.03) * std::exp(-t / 3.5);
            const double v = harmonics(phase.advance(f, s.rate), {1.0, 0.35, 0.12, 0.05});
            // Adds rather than assigns because the four notes overlap in one buffer.
            s.samples[i] += static_cast<float>(amp * env * v);
        }
    }
}

void sweepUp(Sound& s, Take& take) {
    // Caps the top at 0.42 of the rate, keeping it below Nyquist at low rates.
    const double top = std::min(7000.0 * take.pitch, 0.42 * s.rate);
    addGlide(s, 0.0, s.seconds(), 120.0 * take.pitch, top, 1.0, 0.02);
}

void sweepDown(Sound& s, Take& take) {
    const double top = std::min(6000.0 * take.pitch, 0.42 * s.rate);
    addGlide(s, 0.0, s.seconds(), top, 140.0 * take.pitch, 1.0, 0.02);
}

void tremolo(Sound& s, Take& take) {
    const double f = 330.0 * take.pitch;
    const double rate = take.rng.range(4.0, 9.0);
    const double depth = take.rng.range(0.85, 1.0);
    Phasor phase;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = static_cast<double>(i) / s.rate;
        // Raised-cosine gain swinging between 1 and 1 - depth; at depth 0.9 it dips to 0.1
        // mid-cycle.
        const double gain = 1.0 - depth * (0.5 - 0.5 * std::cos(kTwoPi * rate * t));
        s.samples[i] =
            static_cast<float>(gain * harmonics(phase.advance(f, s.rate), {1.0, 0.25, 0.1}));
    }
}

void vibrato(Sound& s, Take& take) {
    const double f = 520.0 * take.pitch;
    const double rate = take.rng.range(5.0, 7.0);
    const double width = take.rng.range(0.025, 0.045);
    Phasor phase;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = static_cast<double>(i) / s.rate;
        // Depth grows in over the first half second, as a singer's does.
        const double depth = width * std::min(1.0, t / 0.5);
        // With width 0.03 at 520 Hz the pitch swings about ±15.6 Hz; the Phasor keeps phase
        // continuous as it changes.
        const double fi = f * (1.0 + depth * std::sin(kTwoPi * rate * t));
        s.samples[i] = static_cast<float>(harmonics(phase.advance(fi, s.rate), {1.0, 0.2, 0.1}));
    }
}

void buzz(Sound& s, Take& take) {
    const double f = 110.0 * take.pitch;
    const double squareShare = take.rng.range(0.1, 0.5);
    SawOsc saw;
    SquareOsc square(0.5);
    Biquad tame;
    // Lowpass near 3.5 kHz with Q 0.707 softens the saw and square edges.
    tame.lowpass(s.rate, 3500.0, 0.707);
    for (float& x : s.samples) {
        const double v =
            (1.0 - squareShare) * saw.next(f, s.rate) + squareShare * square.next(f, s.rate);
        x = static_cast<float>(tame.process(v));
    }
}

// Chowning-style brass: the modulation index follows the loudness, so notes brighten as they swell.
void fmTone(Sound& s, Take& take) {
    static constexpr std::array<int, 6> tune{0, 4, 7, 5, 2, 9};
    // Even takes use a 2:1 modulator ratio, odd takes 1:1.
    const double ratio = take.number % 2 == 0 ? 2.0 : 1.0;
    const double noteLength = take.rng.range(0.35, 0.6);
    const double base = 233.0 * take.pitch;
    std::size_t note = static_cast<std::size_t>(take.rng.below(3));
    // Notes are spaced noteLength plus 50 ms; a new one starts only with over 200 ms left.
    for (double start = 0.02; start + 0.2 < s.seconds(); start += noteLength + 0.05, ++note) {
        const double fc = base * semitones(tune[note % tune.size()]);
        const double fm = fc * ratio;
        // The last note is cut to end 10 ms before the buffer.
        const double len = std::min(noteLength, s.seconds() - start - 0.01);
        Phasor carrier;
        Phasor modulator;
        for (std::size_t i = s.frameAt(start); i < s.frameAt(start + len); ++i) {
            const double t = static_cast<double>(i) / s.rate - start;
            const double attack = std::min(1.0, t / 0.06);
            // Falls to 0 over the last 80 ms: with len 0.4, at t 0.36 it is 0.5.
            const double release = std::min(1.0, (len - t) / 0.08);
            // Beyond the attack, level settles from 1 toward 0.75 with a 0.1 s time constant.
            const double env = attack * (0.75 + 0.25 * std::exp(-t / 0.1)) * release;
            const double mod = 5.0 * env * std::sin(kTwoPi * modulator.advance(fm, s.rate));
            const double c = carrier.advance(fc, s.rate);
            s.samples[i] += static_cast<float>(env * std::sin(kTwoPi * c + mod));
        }
    }
}

} // namespace demo
