#pragma once

namespace demo {

// Robert Bristow-Johnson's cookbook filters. The state survives a change of coefficients, so a
// sweeping centre frequency does not click.
class Biquad {
public:
    void lowpass(double rate, double freq, double q);
    void highpass(double rate, double freq, double q);
    void bandpass(double rate, double freq, double q); // 0 dB peak gain
    double process(double x);

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class OnePoleLowpass {
public:
    OnePoleLowpass(double rate, double cutoff);
    double process(double x) { return y_ += a_ * (x - y_); }

private:
    double a_;
    double y_ = 0;
};

// Removes the slow offset that integrated noise and asymmetric pulses leave behind.
class DcBlocker {
public:
    explicit DcBlocker(double rate);
    double process(double x);

private:
    double r_;
    double x1_ = 0, y1_ = 0;
};

} // namespace demo
