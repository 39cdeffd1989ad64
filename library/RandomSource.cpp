#include "library/RandomSource.h"

#include <chrono>
#include <cmath>

namespace library {

double unitInterval(std::uint64_t bits) {
    // The top 53 bits fill a double's mantissa exactly: at most 1 - 2^-53.
    const double r = static_cast<double>(bits >> 11) * 0x1.0p-53;
    return r < 1.0 ? r : std::nextafter(1.0, 0.0);
}

double SeededRandom::next() {
    return unitInterval(engine_());
}

void SeededRandom::reseedFromClock() {
    reseed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

int pickIndex(double r, int count) {
    return static_cast<int>(std::floor(r * (count - 1) + 0.5));
}

} // namespace library
