/*
 * Writes a 16-bit PCM WAV through libsndfile, calling the callback once per frame and copying its
 * value into every channel.
 */
#include "TestWav.h"

#include <sndfile.h>

#include <vector>

bool writeTestWav(const std::string& path, int sampleRate, int channels, int frames,
                  const std::function<float(int)>& value) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    // Samples are interleaved frame by frame, the layout sf_writef_float expects; writing fewer
    // than frames frames reports failure.
    std::vector<float> samples;
    samples.reserve(static_cast<std::size_t>(frames) * channels);
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            samples.push_back(value(f));
        }
    }
    const bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    sf_close(file);
    return ok;
}
