// Noise in its colours and shaped into weather: told apart by spectral slope and by envelope.
#include <algorithm>
#include <cmath>

#include "Events.h"
#include "Filters.h"
#include "Noise.h"
#include "Recipe.h"

namespace demo {

// Each sample is replaced by one white-noise value, so whatever the buffer held is discarded.
void noiseWhite(Sound& s, Take& take) {
    for (float& x : s.samples)
        x = static_cast<float>(whiteNoise(take.rng));
}

void noisePink(Sound& s, Take& take) {
    PinkNoise pink;
    for (float& x : s.samples)
        x = static_cast<float>(pink.next(take.rng));
}

void noiseBrown(Sound& s, Take& take) {
    BrownNoise brown;
    // Removes the slow drift brown noise still carries despite its leak.
    DcBlocker dc(s.rate);
    for (float& x : s.samples)
        x = static_cast<float>(dc.process(brown.next(take.rng)));
}

void wind(Sound& s, Take& take) {
    // Separate forked generators drive the two curves: howl moves the whistle's pitch, gust the
    // level.
    SmoothRandom howl(take.rng.fork(1), s.rate, 0.9);
    SmoothRandom gust(take.rng.fork(2), s.rate, 0.6);
    PinkNoise pink;
    Biquad whistle;
    Biquad body;
    body.lowpass(s.rate, 400.0, 0.707);
    const double centre = 550.0 * take.pitch;
    // Coefficients move every few samples: smooth enough to hear as a glide, cheap to compute.
    constexpr std::size_t kControlEvery = 16;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double h = howl.next();
        if (i % kControlEvery == 0)
            whistle.bandpass(s.rate, centre * std::pow(2.0, 1.1 * h), 6.0);
        // The level moves between 0.1 and 1.
        const double level = 0.55 + 0.45 * gust.next();
        const double p = pink.next(take.rng);
        const double v = 3.0 * whistle.process(p) + 0.6 * body.process(p);
        s.samples[i] = static_cast<float>(level * v);
    }
}

void rain(Sound& s, Take& take) {
    Biquad hiss;
    hiss.highpass(s.rate, 1800.0, 0.707);
    // A quiet high-passed hiss is written first; the drops are added over it.
    for (float& x : s.samples)
        x = static_cast<float>(0.08 * hiss.process(whiteNoise(take.rng)));

    // 110 drops per second scaled by pitch: 3 s at pitch 1 gives 330 drops.
    const int drops = static_cast<int>(s.seconds() * 110.0 * take.pitch);
    for (int d = 0; d < drops; ++d) {
        const double start = take.rng.range(0.0, s.seconds());
        const double length = take.rng.range(0.003, 0.012);
        // Squaring a uniform draw makes quiet drops more common than loud ones.
        const double amp = std::pow(take.rng.uniform(), 2.0);
        Biquad tone;
        // Each drop gets its own filter so its ring starts from rest; the centre is capped at 40%
        // of the rate.
        tone.bandpass(s.rate, std::min(take.rng.range(1800.0, 6500.0), 0.4 * s.rate), 2.0);
        // Each drop lasts four time constants, ending near e^-4, about 2% of its starting level.
        for (std::size_t i = s.frameAt(start); i < s.frameAt(start + 4.0 * length); ++i) {
            const double t = static_cast<double>(i) / s.rate - start;
            s.samples[i] += static_cast<float>(amp * std::exp(-t / length) *
                                               tone.process(whiteNoise(take.rng)));
        }
        // Now and then a drop lands in a puddle and rings briefly.
        if (take.rng.chance(0.12))
            addDecayingSine(s, start, take.rng.range(1200.0, 3500.0), 0.25 * amp, 0.01, 0.0005);
    }
}

void thunder(Sound& s, Take& take) {
    // The crack: dense sharp bursts thinning out over the first half second.
    const double crackEnd = std::min(0.6, 0.3 * s.seconds());
    // The step grows with t, so bursts are dense at the start and sparse near crackEnd.
    for (double t = 0.02; t < crackEnd; t += take.rng.range(0.002, 0.02) * (1.0 + 6.0 * t)) {
        const double amp = (1.0 - t / crackEnd) * take.rng.range(0.3, 1.0);
        const double length = take.rng.range(0.0005, 0.004);
        for (std::size_t i = s.frameAt(t); i < s.frameAt(t + 3.0 * length); ++i) {
            const double u = static_cast<double>(i) / s.rate - t;
            s.samples[i] += static_cast<float>(amp * std::exp(-u / length) * whiteNoise(take.rng));
        }
    }
    // The rumble: low brown noise rolling in a few swells that die away.
    BrownNoise brown;
    Biquad low1;
    Biquad low2;
    // Two identical lowpasses in series give a steeper rolloff than one.
    low1.lowpass(s.rate, 180.0 * take.pitch, 0.707);
    low2.lowpass(s.rate, 180.0 * take.pitch, 0.707);
    DcBlocker dc(s.rate);
    // Three swells: one at 50 ms and two at random later starts; each rises over 120 ms and decays
    // with a time constant of 35% of the sound's length.
    const double rolls[3] = {0.05, take.rng.range(0.3, 0.7), take.rng.range(0.8, 1.5)};
    const double tail = s.seconds() * 0.35;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = static_cast<double>(i) / s.rate;
        double env = 0.0;
        for (double r : rolls)
            if (t > r)
                env += std::min(1.0, (t - r) / 0.12) * std::exp(-(t - r) / tail);
        const double v = low2.process(low1.process(brown.next(take.rng)));
        // Added rather than assigned, so the crack stays in the result under the rumble.
        s.samples[i] += static_cast<float>(9.0 * env * dc.process(v));
    }
}

void surf(Sound& s, Take& take) {
    PinkNoise pink;
    Biquad tone;
    Biquad foam;
    foam.highpass(s.rate, 2500.0, 0.707);
    // The wave breaks between 35% and 50% of the way through the sound.
    const double crash = s.seconds() * take.rng.range(0.35, 0.5);
    const double fadeAfter = s.seconds() - crash;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = static_cast<double>(i) / s.rate;
        // Slow swell up to the break, then a long wash back down.
        const double swell =
            t < crash ? std::pow(t / crash, 2.0) : std::exp(-2.5 * (t - crash) / fadeAfter);
        // The lowpass opens with the swell, brightest at the break, and is retuned every 16
        // samples.
        if (i % 16 == 0)
            tone.lowpass(s.rate, 250.0 + 4500.0 * swell * take.pitch, 0.8);
        // Spray of high-passed white noise appears only after the break and fades more slowly than
        // the swell.
        const double spray = t < crash ? 0.0 : std::exp(-1.5 * (t - crash) / fadeAfter);
        const double v = swell * tone.process(pink.next(take.rng)) +
                         0.35 * spray * foam.process(whiteNoise(take.rng));
        s.samples[i] = static_cast<float>(v);
    }
}

} // namespace demo
