/*
 * Writes interleaved float frames to a WAV file through libsndfile, taking rate and channel count
 * from the FileFormat and mapping its Encoding to a subtype, with 16-bit PCM as the fallback.
 * Clipping is switched on so out-of-range floats saturate when stored as integers. A failed open,
 * write or close each becomes a runtime_error, with a write error reported ahead of a close error.
 */
#include "WavWriter.h"

#include <sndfile.h>
#include <stdexcept>
#include <string>

namespace demo {

namespace {

int subtypeOf(Encoding e) {
    switch (e) {
    case Encoding::Pcm24:
        return SF_FORMAT_PCM_24;
    case Encoding::Float32:
        return SF_FORMAT_FLOAT;
    case Encoding::Pcm16:
        break;
    }
    return SF_FORMAT_PCM_16;
}

} // namespace

void writeWav(const std::filesystem::path& path, const FileFormat& format,
              const std::vector<float>& interleaved) {
    SF_INFO info{};
    info.samplerate = format.sampleRate;
    info.channels = format.channels;
    info.format = SF_FORMAT_WAV | subtypeOf(format.encoding);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        throw std::runtime_error(path.string() + ": " + sf_strerror(nullptr));
    // The PEAK chunk carries the time of writing, which would make every run's files differ.
    sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // Frames are whole groups of channels; a trailing partial group is dropped, so 7 floats in
    // stereo give 3 frames.
    const auto frames =
        static_cast<sf_count_t>(interleaved.size() / static_cast<std::size_t>(format.channels));
    const sf_count_t written = sf_writef_float(file, interleaved.data(), frames);
    // The message is read before sf_close because the handle is gone afterwards.
    const std::string error = written == frames ? std::string() : sf_strerror(file);
    if (sf_close(file) != 0 && error.empty())
        throw std::runtime_error(path.string() + ": could not finish writing");
    if (!error.empty())
        throw std::runtime_error(path.string() + ": " + error);
}

} // namespace demo
