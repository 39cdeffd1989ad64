#pragma once

namespace demo {

inline constexpr double kTwoPi = 6.283185307179586476925286766559;

// Phase kept in cycles [0, 1) so that frequency can change every sample without jumps.
class Phasor {
public:
    explicit Phasor(double startPhase = 0.0) : phase_(startPhase) {}
    double phase() const { return phase_; }
    // Returns the phase before advancing.
    double advance(double freq, double rate) {
        const double p = phase_;
        phase_ += freq / rate;
        phase_ -= static_cast<double>(static_cast<long long>(phase_));
        if (phase_ < 0.0)
            phase_ += 1.0;
        return p;
    }

private:
    double phase_;
};

class SineOsc {
public:
    explicit SineOsc(double startPhase = 0.0) : phasor_(startPhase) {}
    double next(double freq, double rate);

private:
    Phasor phasor_;
};

// PolyBLEP keeps the buzzy waveforms free of the aliasing whistle a naive ramp has.
class SawOsc {
public:
    double next(double freq, double rate);

private:
    Phasor phasor_;
};

class SquareOsc {
public:
    explicit SquareOsc(double duty = 0.5) : duty_(duty) {}
    double next(double freq, double rate);

private:
    Phasor phasor_;
    double duty_;
};

} // namespace demo
