// Man-made signals and machines: rhythm and coding are what sets them apart.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "Events.h"
#include "Filters.h"
#include "Noise.h"
#include "Oscillators.h"
#include "Recipe.h"

namespace demo {

void chirp(Sound& s, Take& take) {
    // Dividing by pitch shortens the gap for higher-pitched takes, so pitch also sets the pace.
    const double period = take.rng.range(0.3, 0.45) / take.pitch;
    const double length = take.rng.range(0.09, 0.14);
    // Capped at 42% of the rate so the glide stays below the 45% limit where addGlide silences
    // frames.
    const double top = std::min(3200.0 * take.pitch, 0.42 * s.rate);
    for (double t = 0.03; t + length < s.seconds(); t += period)
        addGlide(s, t, length, 700.0 * take.pitch, top, 1.0, 0.012);
}

void clicks(Sound& s, Take& take) {
    const double rate = take.rng.range(4.0, 12.0);
    int n = 0;
    for (double t = 0.02; t < s.seconds() - 0.02; t += 1.0 / rate, ++n) {
        // Every fourth click is accented, grouping the clicks in fours.
        const double accent = n % 4 == 0 ? 1.0 : 0.6;
        // Each click is two partials an octave apart; with decay 0.0006 the first rings about 5.6
        // ms (0.0006 × ln 10000 plus the attack) before addDecayingSine stops it.
        addDecayingSine(s, t, 2600.0 * take.pitch, accent, 0.0006, 0.0001);
        addDecayingSine(s, t, 5200.0 * take.pitch, 0.5 * accent, 0.0004, 0.0001);
    }
}

// Odd takes wail up and down; even ones alternate two tones like a European siren.
void siren(Sound& s, Take& take) {
    const double low = 620.0 * take.pitch;
    const double high = 1350.0 * take.pitch;
    const double period = take.rng.range(1.2, 2.0);
    const double half = take.rng.range(0.4, 0.55);
    const bool wail = take.number % 2 == 1;
    // One-pole coefficient with a 12 ms time constant, so the two-tone mode slides between notes
    // instead of switching abruptly.
    const double glide = 1.0 - std::exp(-1.0 / (0.012 * s.rate));
    double f = low;
    Phasor phase;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = static_cast<double>(i) / s.rate;
        if (wail) {
            f = low + (high - low) * (0.5 - 0.5 * std::cos(kTwoPi * t / period));
        } else {
            // Within each cycle of length 2 × half, the first half plays low and the second 1.35
            // times low.
            const bool upper = std::fmod(t, 2.0 * half) >= half;
            f += ((upper ? 1.35 * low : low) - f) * glide;
        }
        const double p = kTwoPi * phase.advance(f, s.rate);
        // Odd harmonics at falling levels give a buzzy tone; samples are assigned, not added, so
        // anything already in the buffer is replaced.
        s.samples[i] =
            static_cast<float>(std::sin(p) + 0.3 * std::sin(3.0 * p) + 0.1 * std::sin(5.0 * p));
    }
}

namespace {

std::string_view morseOf(char c) {
    static constexpr std::array<std::string_view, 26> kLetters{
        ".-",   "-...", "-.-.", "-..",  ".",   "..-.", "--.",  "....", "..",
        ".---", "-.-",  ".-..", "--",   "-.",  "---",  ".--.", "--.-", ".-.",
        "...",  "-",    "..-",  "...-", ".--", "-..-", "-.--", "--.."};
    // c must be an uppercase letter A to Z; the index is its offset from 'A'.
    return kLetters[static_cast<std::size_t>(c - 'A')];
}

} // namespace

void morse(Sound& s, Take& take) {
    static constexpr std::array<std::string_view, 6> kWords{"SOS",   "CQ",  "TEST",
                                                            "HELLO", "QRZ", "PARIS"};
    // Words cycle by take number: take 1 sends SOS, take 2 CQ, and take 7 SOS again.
    const std::string_view word = kWords[static_cast<std::size_t>(take.number - 1) % kWords.size()];
    const double unit = take.rng.range(0.055, 0.085);
    const double f = 650.0 * take.pitch;
    double t = 0.05;
    // Repeats the word until the next element would end within 30 ms of the end; the return is the
    // only exit.
    for (;;) {
        for (char c : word) {
            for (char mark : morseOf(c)) {
                // Dots last one unit and dashes three; one unit follows each element, letters are
                // separated by three units (1 + 2) and words by seven (3 + 4).
                const double len = mark == '.' ? unit : 3.0 * unit;
                if (t + len > s.seconds() - 0.03)
                    return;
                addBeep(s, t, len, f, 1.0, 0.005);
                t += len + unit;
            }
            t += 2.0 * unit;
        }
        t += 4.0 * unit;
    }
}

void dtmf(Sound& s, Take& take) {
    static constexpr std::array<double, 4> kRows{697.0, 770.0, 852.0, 941.0};
    static constexpr std::array<double, 3> kColumns{1209.0, 1336.0, 1477.0};
    // Dividing by pitch speeds up the dialing for higher-pitched takes.
    const double tone = take.rng.range(0.1, 0.17) / take.pitch;
    const double gap = take.rng.range(0.07, 0.12) / take.pitch;
    for (double t = 0.04; t + tone < s.seconds() - 0.03; t += tone + gap) {
        // Each digit is one row tone plus one column tone at half amplitude each, so their sum
        // peaks near 1.
        const double row = kRows[static_cast<std::size_t>(take.rng.below(4))];
        const double column = kColumns[static_cast<std::size_t>(take.rng.below(3))];
        addBeep(s, t, tone, row, 0.5, 0.004);
        addBeep(s, t, tone, column, 0.5, 0.004);
    }
}

void laser(Sound& s, Take& take) {
    const double interval = take.rng.range(0.3, 0.55);
    const double length = take.rng.range(0.16, 0.28);
    // Low enough that the fifth harmonic stays below Nyquist at 22050 Hz too.
    const double top = std::min(2600.0 * take.pitch, 0.08 * s.rate);
    const double bottom = 170.0 * take.pitch;
    for (double start = 0.02; start + length < s.seconds(); start += interval) {
        Phasor phase;
        for (std::size_t i = s.frameAt(start); i < s.frameAt(start + length); ++i) {
            const double t = static_cast<double>(i) / s.rate - start;
            // Pitch falls exponentially from top to bottom over each zap; a fresh Phasor per zap
            // starts every one at the same phase.
            const double f = top * std::pow(bottom / top, t / length);
            const double p = kTwoPi * phase.advance(f, s.rate);
            // A 3 ms rise, a decay down to about e^-3 (5%) by the end, and a 10 ms linear fade to
            // zero at the close.
            const double env = std::min(1.0, t / 0.003) * std::exp(-3.0 * t / length) *
                               std::min(1.0, (length - t) / 0.01);
            // Odd harmonics at 1/n levels give a square-like buzz.
            const double v = std::sin(p) + std::sin(3.0 * p) / 3.0 + std::sin(5.0 * p) / 5.0;
            s.samples[i] += static_cast<float>(env * v);
        }
    }
}

// Each firing is a sharp pulse; jittered timing and strength make it sound mechanical, not tonal.
void engine(Sound& s, Take& take) {
    const double idle = 38.0 * take.pitch;
    const double rev = take.rng.range(0.0, 0.35);
    SmoothRandom wobble(take.rng.fork(3), s.rate, 25.0);
    BrownNoise rumble;
    Biquad muffler;
    muffler.lowpass(s.rate, 650.0, 0.9);
    DcBlocker dc(s.rate);
    Phasor phase;
    double strength = 1.0;
    double last = 0.0;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = static_cast<double>(i) / s.rate;
        // rev raises the firing rate linearly toward the end, e.g. a 38 Hz idle reaches 51.3 Hz at
        // rev 0.35, with the wobble adding up to ±3% on top.
        const double f = idle * (1.0 + rev * t / s.seconds()) * (1.0 + 0.03 * wobble.next());
        const double p = phase.advance(f, s.rate);
        // A phase value lower than the last one marks a new firing, which draws a fresh strength
        // for its pulse.
        if (p < last)
            strength = take.rng.range(0.55, 1.0);
        last = p;
        // exp(-9p) makes each firing a spike that has fallen to about 1/8100 of its height by the
        // end of the cycle.
        const double pulse = strength * std::exp(-9.0 * p);
        const double v = pulse + 0.4 * rumble.next(take.rng);
        // The lowpass muffles the pulses into a thud; the DC blocker removes the offset the
        // one-sided pulses leave.
        s.samples[i] = static_cast<float>(dc.process(muffler.process(v)));
    }
}

} // namespace demo
