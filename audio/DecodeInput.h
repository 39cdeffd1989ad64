#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <sndfile.h>
#include <string>
#include <utility>
#include <vector>

namespace audio {

// An open WAV file that hands out its audio as float frames. Only files the program can play get
// this far: RIFF WAVE, WAVE_FORMAT_EXTENSIBLE or RF64, 1 to 8 channels, 8000 to 192000 Hz and not
// ambisonic. Whether the channels can be mixed to stereo is ChannelMix's call.
class DecodeInput {
public:
    static constexpr int minSampleRate = 8000;
    static constexpr int maxSampleRate = 192000;
    static constexpr int maxChannels = 8;
    // The largest magnitude read() hands out: 60 dB over full scale.
    static constexpr float loudestSample = 1000.0f;

    // The path's bytes go to the C library untouched. Nothing when the file is refused.
    static std::optional<DecodeInput> open(const std::string& path);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // One SF_CHANNEL_MAP_* value per channel, or empty when the file names no positions.
    const std::vector<int>& channelPositions() const { return positions_; }

    // Reads up to `frames` interleaved frames. Fewer than asked is the end of the audio, whether
    // the data ran out or could not be decoded; the frame count in the header plays no part.
    // Every sample is finite and within +-loudestSample; NaN in the file reads as silence.
    std::size_t read(float* out, std::size_t frames) noexcept;
    // Back to the first frame, for another pass. False when the file cannot seek.
    bool rewind() noexcept;

private:
    struct Closer {
        void operator()(SNDFILE* file) const noexcept { sf_close(file); }
    };

    DecodeInput() = default;

    // The open file, ours to close; declared before file_ so it outlives it.
    struct Descriptor {
        int fd = -1;
        Descriptor() = default;
        explicit Descriptor(int f) : fd(f) {}
        Descriptor(Descriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
        Descriptor& operator=(Descriptor&& other) noexcept;
        ~Descriptor();
    };
    Descriptor descriptor_;
    std::unique_ptr<SNDFILE, Closer> file_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::vector<int> positions_;
};

} // namespace audio
