// Struck metal: inharmonic partials that ring away, the high ones first.
#include <array>
#include <cmath>

#include "Events.h"
#include "Recipe.h"

namespace demo {

namespace {

struct Partial {
    double ratio;
    double amp;
};

// Ratios of a tuned church bell relative to its prime; the minor third (tierce) gives the colour.
constexpr std::array<Partial, 11> kBell{{{0.5, 0.35},
                                         {1.0, 0.5},
                                         {1.183, 0.4},
                                         {1.506, 0.25},
                                         {2.0, 0.6},
                                         {2.514, 0.25},
                                         {2.662, 0.2},
                                         {3.011, 0.2},
                                         {4.166, 0.12},
                                         {5.433, 0.08},
                                         {6.796, 0.05}}};

void strikeBell(Sound& s, double start, double prime, double amp, Rng& rng) {
    for (const auto& p : kBell) {
        const double f = prime * p.ratio;
        const double decay = 1.6 / std::pow(p.ratio, 0.7);
        // Two slightly detuned copies beat against each other, as real bells do.
        const double beat = rng.range(0.4, 1.6);
        addDecayingSine(s, start, f, amp * p.amp * 0.6, decay, 0.001);
        addDecayingSine(s, start, f + beat, amp * p.amp * 0.4, decay, 0.001);
    }
}

} // namespace

void bell(Sound& s, Take& take) {
    const double prime = 440.0 * take.pitch;
    strikeBell(s, 0.01, prime, 1.0, take.rng);
    if (s.seconds() > 2.4)
        strikeBell(s, s.seconds() * take.rng.range(0.45, 0.6), prime, 0.7, take.rng);
}

void gong(Sound& s, Take& take) {
    const double f0 = 70.0 * take.pitch;
    addDecayingSine(s, 0.01, f0 * 0.7, 1.2, 0.5, 0.004);
    double ratio = 1.0;
    constexpr int kPartials = 48;
    for (int k = 0; k < kPartials; ++k) {
        const double spread = static_cast<double>(k) / kPartials;
        const double amp = take.rng.range(0.3, 1.0) / std::sqrt(ratio);
        const double decay = take.rng.range(2.5, 4.0) / std::pow(ratio, 0.35);
        // Upper partials bloom a moment after the strike: the gong's characteristic swell.
        const double attack = 0.003 + 0.6 * spread * spread;
        addDecayingSine(s, 0.01, f0 * ratio, amp, decay, attack);
        ratio += take.rng.range(0.25, 0.8);
    }
}

} // namespace demo
