#pragma once

#include "Rng.h"
#include "Sound.h"

namespace demo {

// What makes one recording of a category differ from its siblings.
struct Take {
    int number;   // 1-based within the category
    double pitch; // around 1.0; recipes scale their frequencies or rates by it
    Rng rng;
};

// Adds one recording's worth of sound into an empty buffer of the planned length and rate.
using Recipe = void (*)(Sound&, Take&);

// Every recipe, grouped by the file that holds it.
void sine(Sound&, Take&);
void chord(Sound&, Take&);
void sweepUp(Sound&, Take&);
void sweepDown(Sound&, Take&);
void tremolo(Sound&, Take&);
void vibrato(Sound&, Take&);
void buzz(Sound&, Take&);
void fmTone(Sound&, Take&);

void bell(Sound&, Take&);
void gong(Sound&, Take&);

void noiseWhite(Sound&, Take&);
void noisePink(Sound&, Take&);
void noiseBrown(Sound&, Take&);
void wind(Sound&, Take&);
void rain(Sound&, Take&);
void thunder(Sound&, Take&);
void surf(Sound&, Take&);

void chirp(Sound&, Take&);
void clicks(Sound&, Take&);
void siren(Sound&, Take&);
void morse(Sound&, Take&);
void dtmf(Sound&, Take&);
void laser(Sound&, Take&);
void engine(Sound&, Take&);

void heartbeat(Sound&, Take&);
void drip(Sound&, Take&);
void bird(Sound&, Take&);
void frog(Sound&, Take&);
void cricket(Sound&, Take&);
void whistle(Sound&, Take&);

} // namespace demo
