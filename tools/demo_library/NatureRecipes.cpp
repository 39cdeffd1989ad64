// Creatures and water: short gestures repeated with the irregularity of living things.
#include <algorithm>
#include <array>
#include <cmath>

#include "Events.h"
#include "Filters.h"
#include "Noise.h"
#include "Oscillators.h"
#include "Recipe.h"

namespace demo {

namespace {

// A low thump whose pitch sags as it dies; saturation adds the overtones that let small
// speakers reproduce it at all.
void thump(Sound& s, double start, double f0, double f1, double length, double amp) {
    // A fresh Phasor per thump starts every thump at the same phase.
    Phasor phase;
    for (std::size_t i = s.frameAt(start); i < s.frameAt(start + length); ++i) {
        const double t = static_cast<double>(i) / s.rate - start;
        // Pitch slides linearly from f0 to f1 across the length.
        const double f = f0 + (f1 - f0) * t / length;
        // A 6 ms rise and a decay with time constant a quarter of the length, so by the end the
        // level is down to e^-4, about 2%.
        const double env = (1.0 - std::exp(-t / 0.006)) * std::exp(-t / (0.25 * length));
        // tanh of a sine scaled by 2.5 flattens the peaks, adding odd overtones.
        const double v = std::tanh(2.5 * std::sin(kTwoPi * phase.advance(f, s.rate)));
        s.samples[i] += static_cast<float>(amp * env * v);
    }
}

} // namespace

void heartbeat(Sound& s, Take& take) {
    // Beats per minute between 60 and 85, scaled by pitch; at 72 bpm and pitch 1 the period is
    // 0.833 s.
    const double period = 60.0 / (take.rng.range(60.0, 85.0) * take.pitch);
    // The second, softer and higher thump follows after 26 to 33% of the period.
    const double split = take.rng.range(0.26, 0.33) * period;
    // Stops before a pair whose second thump would not fit its 0.12 s before the end.
    for (double t = 0.03; t + split + 0.12 < s.seconds(); t += period) {
        thump(s, t, 70.0, 45.0, 0.14, 1.0);
        thump(s, t + split, 90.0, 60.0, 0.1, 0.7);
    }
}

void drip(Sound& s, Take& take) {
    double t = take.rng.range(0.02, 0.15);
    while (t + 0.15 < s.seconds()) {
        const double f = take.rng.range(1200.0, 2000.0) * take.pitch;
        const double length = take.rng.range(0.04, 0.07);
        const double amp = take.rng.range(0.6, 1.0);
        // Each drop falls to 0.45 of its starting pitch, a little more than an octave down.
        addGlide(s, t, length, f, 0.45 * f, amp, 0.003);
        // A faint repeat off the walls, as in a cave or a sink.
        addGlide(s, t + 0.07, length, f, 0.45 * f, 0.2 * amp, 0.003);
        t += take.rng.range(0.25, 0.7);
    }
}

void bird(Sound& s, Take& take) {
    // Capped at 42% of the rate, so even the 4% flutter peak stays below half the rate.
    const double high = std::min(4600.0 * take.pitch, 0.42 * s.rate);
    const double low = high * take.rng.range(0.5, 0.65);
    // Every third take sweeps upward; the others sweep down.
    const bool rising = take.number % 3 == 0;
    double t = take.rng.range(0.03, 0.2);
    while (t + 0.3 < s.seconds()) {
        const int syllables = 5 + take.rng.below(8);
        const double length = take.rng.range(0.045, 0.085);
        const double gap = take.rng.range(0.015, 0.035);
        // A phrase stops early if the next syllable would end within 20 ms of the end.
        for (int k = 0; k < syllables && t + length < s.seconds() - 0.02; ++k) {
            const double f0 = rising ? low : high;
            const double f1 = rising ? high : low;
            Phasor phase;
            for (std::size_t i = s.frameAt(t); i < s.frameAt(t + length); ++i) {
                const double u = (static_cast<double>(i) / s.rate - t) / length;
                const double f =
                    f0 * std::pow(f1 / f0, u) * (1.0 + 0.04 * std::sin(kTwoPi * 35.0 * u * length));
                // sin² over half a cycle rises from 0 to 1 at mid-syllable and back to 0, so each
                // syllable starts and ends silent.
                const double env = std::pow(std::sin(0.5 * kTwoPi * u), 2.0);
                s.samples[i] +=
                    static_cast<float>(env * std::sin(kTwoPi * phase.advance(f, s.rate)));
            }
            t += length + gap;
        }
        t += take.rng.range(0.3, 0.6);
    }
}

void frog(Sound& s, Take& take) {
    const double voice = take.rng.range(150.0, 230.0) * take.pitch;
    const double pulseRate = take.rng.range(18.0, 28.0);
    SquareOsc source(0.2);
    Biquad formant1;
    Biquad formant2;
    // Two bandpass filters act as formants that shape the buzz into a croak, and they move with
    // the take's pitch.
    formant1.bandpass(s.rate, 800.0 * take.pitch, 2.0);
    formant2.bandpass(s.rate, 1500.0 * take.pitch, 3.0);
    const double burst = take.rng.range(0.25, 0.45);
    const double pause = take.rng.range(0.25, 0.5);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = static_cast<double>(i) / s.rate;
        // Each cycle is a burst of croaking then a pause; pitch rises 15% across the burst.
        const double inCycle = std::fmod(t, burst + pause);
        const double f = voice * (1.0 + 0.15 * inCycle / burst);
        const double v = source.next(f, s.rate);
        const double shaped = formant1.process(v) + 0.6 * formant2.process(v);
        double gain = 0.0;
        if (inCycle < burst) {
            // Pulses repeat pulseRate times a second, each a sin² bump over the first 60% of its
            // slot; at 20 Hz a pulse lasts 30 ms.
            const double pulse = std::fmod(inCycle * pulseRate, 1.0);
            gain = pulse < 0.6 ? std::pow(std::sin(0.5 * kTwoPi * pulse / 0.6), 2.0) : 0.0;
        }
        // The source and filters keep running while gain is zero, so their state carries across
        // pauses instead of restarting.
        s.samples[i] = static_cast<float>(gain * shaped);
    }
}

void cricket(Sound& s, Take& take) {
    // Capped at 42% of the rate, below the 45% limit where addBeep's glide silences frames.
    const double f = std::min(4300.0 * take.pitch, 0.42 * s.rate);
    const int pulses = 3 + take.rng.below(3);
    const double pulseLength = take.rng.range(0.012, 0.018);
    const double pulseEvery = take.rng.range(0.03, 0.04);
    const double chirpEvery = take.rng.range(0.35, 0.6);
    // The loop stops once a whole chirp of pulses would not end 20 ms before the end.
    for (double t = 0.03; t + pulses * pulseEvery < s.seconds() - 0.02; t += chirpEvery)
        for (int k = 0; k < pulses; ++k)
            addBeep(s, t + k * pulseEvery, pulseLength, f, 1.0, 0.004);
}

void whistle(Sound& s, Take& take) {
    // Semitone offsets of a major pentatonic scale spanning one octave.
    static constexpr std::array<double, 6> kPentatonic{0, 2, 4, 7, 9, 12};
    const double base = 1000.0 * take.pitch;
    const double noteLength = take.rng.range(0.25, 0.55);
    // At least two notes; a 2 s sound with 0.4 s notes gives 5.
    const std::size_t notes =
        std::max<std::size_t>(2, static_cast<std::size_t>(s.seconds() / noteLength));
    // Sixteen pitches are drawn up front; the note index wraps at 16, so a longer sound repeats
    // the melody.
    std::array<double, 16> pitches{};
    for (std::size_t n = 0; n < pitches.size(); ++n)
        pitches[n] =
            base * std::pow(2.0, kPentatonic[static_cast<std::size_t>(take.rng.below(6))] / 12.0);
    Phasor phase;
    Biquad breath;
    double f = pitches[0];
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = static_cast<double>(i) / s.rate;
        // Past the last note the index stays at notes - 1, holding the final pitch to the end.
        const std::size_t n =
            std::min(notes - 1, static_cast<std::size_t>(t / noteLength)) % pitches.size();
        // Portamento: the lips slide to the next note rather than jumping.
        f += (pitches[n] - f) * (1.0 - std::exp(-1.0 / (0.02 * s.rate)));
        const double inNote = std::fmod(t, noteLength);
        // Vibrato of ±1.2% at 5 Hz, fading in over the first 150 ms of each note.
        const double vib = 1.0 + 0.012 * std::sin(kTwoPi * 5.0 * t) * std::min(1.0, inNote / 0.15);
        // A brief dip in breath between notes, smooth on both sides so it never clicks.
        const double toEdge = std::min(inNote, noteLength - inNote) / 0.025;
        // At a note boundary toEdge is 0 and the level dips to 65%; 25 ms away it is back to 1 −
        // 0.35/e, about 87%.
        const double articulation = 1.0 - 0.35 * std::exp(-toEdge * toEdge);
        // Every 32 samples the breath filter is recentred on the current sliding pitch, keeping a
        // narrow noise band under the tone.
        if (i % 32 == 0)
            breath.bandpass(s.rate, f, 8.0);
        const double tone = std::sin(kTwoPi * phase.advance(f * vib, s.rate));
        const double air = 0.4 * breath.process(whiteNoise(take.rng));
        s.samples[i] = static_cast<float>(articulation * (tone + air));
    }
}

} // namespace demo
