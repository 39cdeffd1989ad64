/*
 * Works out where ticks and labels go on a frequency axis of a given drawn length, and which dB
 * levels to label on a colour bar. frequencyTicks rejects a zero length or an empty range, then
 * hands off by scale. linearTicks takes the first round step from a fixed list whose labels stay
 * far enough apart. logTicks widens the labelled set from decades to 1-2-5 and then 1-2-3-5 while
 * there is room. Both add unlabelled subdivisions and call tickLabel for the labelled ticks;
 * levelTicks stands apart.
 */
#include "audio/ui/AxisTicks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace audio::ui {

namespace {

// Minor ticks closer than this blur into a bar.
constexpr double kMinMinorSpacingPx = 3.0;

// The small tolerance keeps a candidate that sits exactly on lowHz or highHz, despite rounding in
// positionOf.
bool inside(const FrequencyAxis& axis, double hz) {
    const double position = axis.positionOf(hz);
    return position >= -1e-9 && position <= 1.0 + 1e-9;
}

std::vector<AxisTick> linearTicks(const FrequencyAxis& axis, double lengthPx,
                                  double labelSpacingPx) {
    constexpr std::array<double, 10> kSteps{100,  200,  250,  500,   1000,
                                            2000, 2500, 5000, 10000, 20000};
    // Example: 800 px over 0..20000 Hz gives 0.04 px/Hz. With 60 px label spacing, a 1000 Hz step
    // spans only 40 px, so 2000 Hz (80 px) is chosen.
    const double pxPerHz = lengthPx / (axis.highHz - axis.lowHz);
    const double* chosen = std::find_if(kSteps.begin(), kSteps.end(), [&](double step) {
        return step * pxPerHz >= labelSpacingPx;
    });
    // Even 20 kHz steps would crowd the labels, so the axis gets no ticks at all.
    if (chosen == kSteps.end()) {
        return {};
    }
    const double step = *chosen;
    // Halves between the labels, when they stay apart.
    const double minor = step / 2.0;
    // Continuing the example: the 1000 Hz minor step spans 40 px, well above 3 px, so ticks fall
    // every 1000 Hz and every second one is labelled.
    const bool withMinor = minor * pxPerHz >= kMinMinorSpacingPx;
    const double increment = withMinor ? minor : step;
    std::vector<AxisTick> ticks;
    // Starts at the first multiple of the increment at or above lowHz, clamped to zero. The
    // tolerance keeps highHz itself when it is a multiple.
    for (double hz = std::ceil(std::max(axis.lowHz, 0.0) / increment) * increment;
         hz <= axis.highHz + 1e-9; hz += increment) {
        const bool labelled = std::fmod(hz, step) < 1e-6;
        ticks.push_back({hz, axis.positionOf(hz), labelled ? tickLabel(hz) : QString()});
    }
    return ticks;
}

std::vector<AxisTick> logTicks(const FrequencyAxis& axis, double lengthPx, double labelSpacingPx) {
    // Spans the decade holding lowHz up to the one holding highHz; lowHz is positive here, so
    // log10 is defined.
    const int firstDecade = static_cast<int>(std::floor(std::log10(axis.lowHz)));
    const int lastDecade = static_cast<int>(std::floor(std::log10(axis.highHz)));
    // Every multiple times every power of ten in that span, kept only where it falls on the axis,
    // in ascending order.
    const auto candidates = [&](std::initializer_list<int> multiples) {
        std::vector<double> hz;
        for (int decade = firstDecade; decade <= lastDecade; ++decade) {
            for (int m : multiples) {
                const double f = m * std::pow(10.0, decade);
                if (inside(axis, f)) {
                    hz.push_back(f);
                }
            }
        }
        std::sort(hz.begin(), hz.end());
        return hz;
    };
    // Smallest gap in pixels between neighbours. It starts at the full length, so fewer than two
    // ticks count as well spaced.
    const auto closest = [&](const std::vector<double>& hz) {
        double smallest = lengthPx;
        for (std::size_t i = 1; i < hz.size(); ++i) {
            smallest = std::min(smallest,
                                (axis.positionOf(hz[i]) - axis.positionOf(hz[i - 1])) * lengthPx);
        }
        return smallest;
    };

    // The 1-2-5 set is adopted only when all of its neighbours are at least labelSpacingPx apart,
    // and 1-2-3-5 only after that. The first set that crowds ends the search, which may leave only
    // the decades.
    std::vector<double> labelled = candidates({1});
    for (const auto& richer : {candidates({1, 2, 5}), candidates({1, 2, 3, 5})}) {
        if (closest(richer) < labelSpacingPx) {
            break;
        }
        labelled = richer;
    }
    // Unlabelled ticks go at every whole multiple, but fall back to just the labelled set when any
    // two would be under 3 px apart.
    std::vector<double> all = candidates({1, 2, 3, 4, 5, 6, 7, 8, 9});
    if (closest(all) < kMinMinorSpacingPx) {
        all = labelled;
    }
    std::vector<AxisTick> ticks;
    for (double hz : all) {
        // An exact comparison works because both lists compute each frequency with the same
        // expression.
        const bool hasLabel = std::find(labelled.begin(), labelled.end(), hz) != labelled.end();
        ticks.push_back({hz, axis.positionOf(hz), hasLabel ? tickLabel(hz) : QString()});
    }
    return ticks;
}

} // namespace

std::vector<AxisTick> frequencyTicks(const FrequencyAxis& axis, double lengthPx,
                                     double labelSpacingPx) {
    // The negated comparisons also reject NaN lengths and bounds.
    if (!(lengthPx > 0.0) || !(axis.highHz > axis.lowHz)) {
        return {};
    }
    if (axis.scale == FrequencyScale::Logarithmic) {
        // A logarithmic axis that reaches zero or below has no decades to mark, so it gets no
        // ticks.
        return axis.lowHz > 0.0 ? logTicks(axis, lengthPx, labelSpacingPx)
                                : std::vector<AxisTick>{};
    }
    return linearTicks(axis, lengthPx, labelSpacingPx);
}

QString tickLabel(double hz) {
    // Example: 500 gives "500"; 2500 becomes 2.5 at three significant digits, so "2.5k"; 10000
    // gives "10k".
    if (hz < 1000.0) {
        return QString::number(std::lround(hz));
    }
    return QString::number(hz / 1000.0, 'g', 3) + QLatin1Char('k');
}

std::vector<int> levelTicks(int rangeDb, double lengthPx, double labelSpacingPx) {
    constexpr std::array<int, 5> kSteps{10, 20, 30, 40, 60};
    if (rangeDb <= 0 || !(lengthPx > 0.0)) {
        return {};
    }
    // When no listed step divides the range with labels far enough apart, one step spans the whole
    // range, giving only 0 and -rangeDb. Example: a 90 dB range over 270 px with 40 px spacing: 10
    // gives 30 px, 20 does not divide 90, and 30 gives 90 px, so the ticks are 0, -30, -60, -90.
    int step = rangeDb;
    for (int candidate : kSteps) {
        if (rangeDb % candidate == 0 && candidate * lengthPx / rangeDb >= labelSpacingPx) {
            step = candidate;
            break;
        }
    }
    std::vector<int> ticks;
    for (int db = 0; db >= -rangeDb; db -= step) {
        ticks.push_back(db);
    }
    return ticks;
}

} // namespace audio::ui
