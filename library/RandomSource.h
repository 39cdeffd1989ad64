#pragma once

#include <cstdint>
#include <random>

namespace library {

// Where random choices come from: values uniformly spread over [0, 1).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
    // Breaks the fixed sequence with one taken from the system clock.
    virtual void reseedFromClock() = 0;
};

// The program's one random source. Every run starts from the same fixed seed, so the choices
// made before the first reseed are the same in every run; reseedFromClock() breaks that.
class SeededRandom final : public RandomSource {
public:
    static constexpr std::uint64_t kStartSeed = 0x5EEDB0A2D5A17ull;

    SeededRandom() : engine_(kStartSeed) {}

    double next() override;
    void reseed(std::uint64_t seed) { engine_.seed(seed); }
    void reseedFromClock() override;

private:
    std::mt19937_64 engine_; // its sequence is fixed by the C++ standard, on every platform
};

// Turns 64 random bits into a value in [0, 1). 1.0 itself can never come out.
double unitInterval(std::uint64_t bits);

// The index rule for a list of `count` entries: Int(r * (count - 1) + 0.5). The first and last
// index each come up half as often as the others. Meaningless for count 0.
int pickIndex(double r, int count);

} // namespace library
