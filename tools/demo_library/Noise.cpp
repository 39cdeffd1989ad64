/*
 * Generates coloured noise and slow random control curves from an Rng: pink noise by summing
 * several leaky filters of white noise, brown noise by leaky integration, and SmoothRandom by
 * cosine interpolation between random targets drawn from its own generator.
 */
#include "Noise.h"

#include <cmath>

#include "Oscillators.h"

namespace demo {

double PinkNoise::next(Rng& rng) {
    const double w = whiteNoise(rng);
    b0_ = 0.99886 * b0_ + w * 0.0555179;
    b1_ = 0.99332 * b1_ + w * 0.0750759;
    b2_ = 0.96900 * b2_ + w * 0.1538520;
    b3_ = 0.86650 * b3_ + w * 0.3104856;
    b4_ = 0.55000 * b4_ + w * 0.5329522;
    b5_ = -0.7616 * b5_ - w * 0.0168980;
    const double out = b0_ + b1_ + b2_ + b3_ + b4_ + b5_ + b6_ + w * 0.5362;
    b6_ = w * 0.115926;
    return out * 0.11;
}

double BrownNoise::next(Rng& rng) {
    // With no input, the 0.997 leak halves y in about 230 samples.
    y_ = 0.997 * y_ + 0.06 * whiteNoise(rng);
    return y_;
}

SmoothRandom::SmoothRandom(Rng rng, double sampleRate, double changesPerSecond)
    : rng_(rng), step_(changesPerSecond / sampleRate), from_(rng_.bipolar()), to_(rng_.bipolar()) {}

double SmoothRandom::next() {
    pos_ += step_;
    // On wrapping, the old target becomes the start and a new one is drawn; at 48000 Hz and 0.6
    // changes per second that happens every 80000 samples.
    if (pos_ >= 1.0) {
        pos_ -= 1.0;
        from_ = to_;
        to_ = rng_.bipolar();
    }
    const double w = 0.5 - 0.5 * std::cos(pos_ * kTwoPi * 0.5);
    return from_ + (to_ - from_) * w;
}

} // namespace demo
