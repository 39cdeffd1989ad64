#include "audio/HalfRate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audio {
namespace {

// Taps on each side of the centre that are not zero. With a Kaiser window of this shape the
// filter reaches the stop band promised above.
constexpr int kSideTaps = 48;
constexpr double kKaiserBeta = 9.0;

double besselI0(double x) {
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 50; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

} // namespace

HalfRate::HalfRate() {
    // A half-band filter's taps are zero at every even distance from the centre but 0, where it
    // is one half. The odd ones are the ideal low-pass at a quarter of the rate, windowed.
    const int furthest = 2 * kSideTaps - 1;
    for (int d = 1; d <= furthest; d += 2) {
        const double ideal = std::sin(std::numbers::pi * d / 2.0) / (std::numbers::pi * d);
        const double r = static_cast<double>(d) / (furthest + 1);
        const double window =
            besselI0(kKaiserBeta * std::sqrt(1.0 - r * r)) / besselI0(kKaiserBeta);
        taps_.push_back(static_cast<float>(ideal * window));
    }
    span_ = static_cast<std::size_t>(2 * furthest + 1);
    history_.assign(2 * span_, 0.0f);
}

void HalfRate::convert(std::span<const float> in, std::vector<float>& out) {
    const std::size_t centre = span_ / 2;
    for (const float sample : in) {
        // Each sample is kept twice, span_ apart, so the latest span_ samples always lie side by
        // side, oldest first, from next_ on.
        history_[next_] = sample;
        history_[next_ + span_] = sample;
        next_ = (next_ + 1) % span_;
        const bool keep = !odd_;
        odd_ = !odd_;
        if (!keep) {
            continue;
        }
        const float* window = history_.data() + next_;
        float sum = 0.5f * window[centre];
        for (std::size_t k = 0; k < taps_.size(); ++k) {
            const std::size_t d = 2 * k + 1;
            sum += taps_[k] * (window[centre - d] + window[centre + d]);
        }
        out.push_back(sum);
    }
}

} // namespace audio
