#pragma once

#include "audio/ui/FrequencyAxis.h"
#include "audio/ui/SpectrogramColour.h"

namespace audio::ui {

// How the scrolling spectrogram analyses and paints.
struct SpectrogramSettings {
    // Sample rate of the stream the spectrogram is fed, in Hz. The vertical axis runs from 0 Hz
    // (linear) or kLowestLogHz (logarithmic) at the bottom to analysisRate / 2 at the top.
    int analysisRate = 22050;
    FrequencyScale frequencyScale = FrequencyScale::Linear;

    // Samples per analysis frame. Each column shows fftLength / 2 bins, 43 Hz apart by default.
    int fftLength = 512;

    // The longest frame the logarithmic axis draws its lowest octaves from (BinLayout): frames of
    // 1024, 2048 and 4096 samples take over an octave at a time below 345 Hz, so each row gets
    // at least eight bins per octave down to 43 Hz (4096 samples at 22050 Hz are 186 ms, with
    // bins 5.4 Hz apart). All frames are centred on the same instant, so a sound starts in the
    // same column at every height; the picture then runs half the longest frame less half the
    // display frame (81 ms) later than on the linear axis.
    int longestFftLength = 4096;

    // Samples between the starts of consecutive frames, i.e. one new column per `hop` samples
    // (11.6 ms by default). With hop < fftLength the frames overlap, here by half, so a short
    // click still lands near the middle of some window.
    int hop = 256;

    // true: the picture moves left and new columns appear at the right edge.
    // false: the picture stands still and new columns are written by a cursor that sweeps left to
    // right and wraps around; a black column just ahead of the cursor marks where it is.
    bool scroll = true;

    // true: each column is two pixels wide, so the picture moves twice as fast and shows half the
    // time span; useful for very short calls. false: one pixel per column.
    bool accelerate = false;

    // Colour range in steps of 3 dB: the colour map spans 3 * amplitudeScale dB, from black at
    // 3 * amplitudeScale dB below full scale to the brightest colour at full scale (0 dB).
    // The default shows 90 dB of dynamic range.
    float amplitudeScale = 30.0f;

    ColourMap colourMap = ColourMap::Default;

    // The dynamic range amplitudeScale stands for, in dB.
    float rangeDb() const;
};

inline float SpectrogramSettings::rangeDb() const {
    constexpr float kDbPerScaleStep = 3.0f;
    return kDbPerScaleStep * (amplitudeScale > 1.0f ? amplitudeScale : 1.0f);
}

} // namespace audio::ui
