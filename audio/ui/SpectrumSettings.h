#pragma once

#include "audio/ui/FrequencyAxis.h"

#include <QColor>

namespace audio::ui {

// How the spectrum display turns levels into bars.
struct SpectrumSettings {
    // Rate of the samples the display is fed, in Hz.
    int sampleRate = 44100;

    // Samples per analysis frame; the display shows fftLength / 2 bins from 0 Hz to Nyquist.
    int fftLength = 256;

    // Linear: one bar per bin. Logarithmic: one bar per third of an octave from 20 Hz to Nyquist,
    // each the loudest bin inside it. Below 1.4 kHz (8 bins of the 256-sample frame per octave)
    // frames of 512, 1024, 2048 and up to longestFftLength samples take over an octave at a time
    // (BinLayout): 4096 samples at 44.1 kHz are 93 ms with bins 10.8 Hz apart, enough for every
    // third octave from 31.5 Hz up to hold a bin of its own (the 20 and 25 Hz bands share one).
    FrequencyScale frequencyScale = FrequencyScale::Linear;
    int longestFftLength = 4096;

    // Lit bar colour in the lower part of the display, below point2.
    QColor bar1Color{Qt::white};
    // Lit bar colour from point2 up to the top.
    QColor bar2Color{Qt::white};
    // The same two zones while the sound is not the one playing.
    QColor inactive1Color{Qt::gray};
    QColor inactive2Color{Qt::gray};
    // Behind the bars; unlit bar slots are drawn in a faint tint of this towards bar1Color.
    QColor background{10, 12, 14};

    // Percent of the display height, measured from the bottom, at which a bar changes from
    // bar1Color to bar2Color.
    int point2 = 75;

    // Added to every level before scaling, in dB.
    float gainDb = 3.0f;

    // "Step-up" ballistics: a bar rises to a louder level at once; a bar whose level dropped falls
    // by this many percent of the full height per update, never below its new level.
    int decay = 8;

    // The height spans verticalScale steps of 3 dB: the top is full scale (0 dB after gain) and the
    // bottom is 3 * verticalScale dB below it, so the default shows 0 dB down to -60 dB.
    int verticalScale = 20;
};

} // namespace audio::ui
