/*
 * Holds the fixed table of thirty categories, each pairing a caption with the recipe that renders
 * it. categories() hands out a view of that table, so an entry's position decides which switch
 * folder it fills.
 */
#include "Categories.h"

#include <array>

namespace demo {

namespace {

// Neighbours are chosen to contrast, so that adjacent switches are easy to tell apart.
constexpr std::array<Category, 30> kCategories{{
    {"Sine", sine},
    {"White Noise", noiseWhite},
    {"Chirp", chirp},
    {"Bell", bell},
    {"Heart", heartbeat},
    {"Sweep Up", sweepUp},
    {"Rain", rain},
    {"Morse", morse},
    {"Chord", chord},
    {"Frog", frog},
    {"Pink Noise", noisePink},
    {"Siren", siren},
    {"Drip", drip},
    {"Gong", gong},
    {"Tremolo", tremolo},
    {"Clicks", clicks},
    {"Wind", wind},
    {"Bird", bird},
    {"Buzz", buzz},
    {"Sweep Down", sweepDown},
    {"Brown Noise", noiseBrown},
    {"Whistle", whistle},
    {"Engine", engine},
    {"Vibrato", vibrato},
    {"Thunder", thunder},
    {"DTMF", dtmf},
    {"Cricket", cricket},
    {"FM Brass", fmTone},
    {"Surf", surf},
    {"Laser", laser},
}};

} // namespace

// The span views static storage, so it stays valid for the whole program and never allocates.
std::span<const Category> categories() {
    return kCategories;
}

} // namespace demo
