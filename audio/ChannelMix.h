#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

namespace audio {

// Turns a file's channels into the output's channels, one frame at a time.
//
// The rules, in the order they apply:
//  - One file channel goes unchanged to the left and right side (no pan law: a mono recording
//    must sound as loud as it does on its own).
//  - Two file channels are left and right, unchanged.
//  - More than two are folded into left and right by speaker position (the file's own channel
//    map when it has one, otherwise the WAVE order FL FR FC LFE BL BR SL SR): front left/right
//    at full gain to their side, every other left or right speaker at -3 dB to its side,
//    centred speakers at -3 dB to both sides, LFE dropped. All gains are then divided by the
//    larger of the two per-side gain sums when that sum exceeds 1, so channels that are all at
//    full scale and in phase cannot push either side past full scale.
//  - An output of one channel takes the average of the left and right it would have had.
//  - An output of more than two channels gets left and right in its first two channels and
//    silence in the rest.
class ChannelMix {
public:
    static constexpr int maxFileChannels = 8;

    // `positions` holds one libsndfile SF_CHANNEL_MAP_* value per file channel, or is empty when
    // the file names no positions. Returns nothing when a position cannot be placed on a left /
    // right pair (ambisonic components, unknown values).
    static std::optional<ChannelMix> make(int fileChannels, std::span<const int> positions,
                                          int outputChannels);

    int fileChannels() const { return fileChannels_; }
    int outputChannels() const { return outputChannels_; }

    // `in` holds frames * fileChannels() samples, `out` room for frames * outputChannels().
    void apply(const float* in, float* out, std::size_t frames) const noexcept;

private:
    ChannelMix() = default;

    int fileChannels_ = 0;
    int outputChannels_ = 0;
    // Gain of each file channel into the left [0] and right [1] side, or into the single
    // output channel [0] when the output is mono.
    std::array<std::array<float, 2>, maxFileChannels> gains_{};
};

} // namespace audio
