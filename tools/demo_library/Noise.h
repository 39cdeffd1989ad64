#pragma once

#include "Rng.h"

namespace demo {

inline double whiteNoise(Rng& rng) {
    return rng.bipolar();
}

// Paul Kellet's refined filter: within half a decibel of -3 dB/octave over the audible band.
class PinkNoise {
public:
    double next(Rng& rng);

private:
    double b0_ = 0, b1_ = 0, b2_ = 0, b3_ = 0, b4_ = 0, b5_ = 0, b6_ = 0;
};

// Leaky integration gives -6 dB/octave; the leak stops it wandering off to a large offset.
class BrownNoise {
public:
    double next(Rng& rng);

private:
    double y_ = 0;
};

// Random values at a fixed pace, joined by cosine curves: for gusts, swells and wobbles.
class SmoothRandom {
public:
    SmoothRandom(Rng rng, double sampleRate, double changesPerSecond);
    double next(); // in [-1, 1]

private:
    Rng rng_;
    double step_;
    double pos_ = 0.0;
    double from_;
    double to_;
};

} // namespace demo
