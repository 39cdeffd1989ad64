#include "Plan.h"

#include "Rng.h"

namespace demo {

namespace {

// Mostly the common CD-rate mono 16-bit, with a sprinkling of other rates, stereo and sample
// types so that the player's conversion paths get exercised by ordinary use.
FileFormat formatFor(int switchNumber, int take) {
    const int n = (switchNumber - 1) * 5 + take;
    if (n % 9 == 4)
        return {48000, 2, Encoding::Pcm16};
    if (n % 13 == 6)
        return {22050, 1, Encoding::Pcm16};
    if (n % 31 == 11)
        return {48000, 2, Encoding::Pcm24};
    if (n % 37 == 20)
        return {44100, 1, Encoding::Float32};
    return {44100, 1, Encoding::Pcm16};
}

} // namespace

std::vector<RecordingPlan> planRecordings(int switchNumber) {
    Rng rng(0x5EED0000ULL + static_cast<std::uint64_t>(switchNumber));
    const int takes = 3 + rng.below(3);
    std::vector<RecordingPlan> plans;
    for (int take = 1; take <= takes; ++take) {
        RecordingPlan p{};
        p.take = take;
        p.seconds = rng.range(1.5, 4.0);
        p.pitch = rng.range(0.8, 1.25);
        p.peakDb = rng.range(-12.0, -3.0);
        p.format = formatFor(switchNumber, take);
        p.seed = rng.next();
        plans.push_back(p);
    }
    return plans;
}

} // namespace demo
