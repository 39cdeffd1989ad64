#pragma once

namespace audio::ui {

// How the scrolling spectrogram analyses and paints.
struct SpectrogramSettings {
    // Sample rate of the stream the spectrogram is fed, in Hz. The vertical axis runs linearly from
    // 0 Hz at the bottom to analysisRate / 2 at the top.
    int analysisRate = 22050;

    // Samples per analysis frame. Each column shows fftLength / 2 bins, 43 Hz apart by default.
    int fftLength = 512;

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
};

} // namespace audio::ui
