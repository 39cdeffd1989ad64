/*
 * Mixes a file's channels to the output's channels. make() builds a fixed table of left and right
 * gains for each file channel, and apply() uses it to turn each frame into weighted sums. make()
 * chooses the gains by channel count, and by speaker position when there are more than two
 * channels, scales them down when a side would exceed unity, and folds them to one channel last.
 * apply() fills only the first one or two output channels from the table and zeroes the rest.
 */
#include "audio/ChannelMix.h"

#include <algorithm>
#include <sndfile.h>

namespace audio {

namespace {

// About -3 dB (1/sqrt 2), so a channel sent equally to both sides keeps its power.
constexpr float minus3dB = 0.70710678f;

// What a WAVE file without a channel map means by channel 0, 1, 2...
constexpr std::array<int, ChannelMix::maxFileChannels> waveOrder = {
    SF_CHANNEL_MAP_FRONT_LEFT, SF_CHANNEL_MAP_FRONT_RIGHT, SF_CHANNEL_MAP_FRONT_CENTER,
    SF_CHANNEL_MAP_LFE,        SF_CHANNEL_MAP_REAR_LEFT,   SF_CHANNEL_MAP_REAR_RIGHT,
    SF_CHANNEL_MAP_SIDE_LEFT,  SF_CHANNEL_MAP_SIDE_RIGHT,
};

// Left and right gain for one speaker position; nothing for positions with no place on a
// left / right pair.
std::optional<std::array<float, 2>> stereoGains(int position) {
    switch (position) {
    case SF_CHANNEL_MAP_LEFT:
    case SF_CHANNEL_MAP_FRONT_LEFT:
        return std::array{1.0f, 0.0f};
    case SF_CHANNEL_MAP_RIGHT:
    case SF_CHANNEL_MAP_FRONT_RIGHT:
        return std::array{0.0f, 1.0f};
    case SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER:
    case SF_CHANNEL_MAP_REAR_LEFT:
    case SF_CHANNEL_MAP_SIDE_LEFT:
    case SF_CHANNEL_MAP_TOP_FRONT_LEFT:
    case SF_CHANNEL_MAP_TOP_REAR_LEFT:
        return std::array{minus3dB, 0.0f};
    case SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER:
    case SF_CHANNEL_MAP_REAR_RIGHT:
    case SF_CHANNEL_MAP_SIDE_RIGHT:
    case SF_CHANNEL_MAP_TOP_FRONT_RIGHT:
    case SF_CHANNEL_MAP_TOP_REAR_RIGHT:
        return std::array{0.0f, minus3dB};
    case SF_CHANNEL_MAP_MONO:
    case SF_CHANNEL_MAP_CENTER:
    case SF_CHANNEL_MAP_FRONT_CENTER:
    case SF_CHANNEL_MAP_REAR_CENTER:
    case SF_CHANNEL_MAP_TOP_CENTER:
    case SF_CHANNEL_MAP_TOP_FRONT_CENTER:
    case SF_CHANNEL_MAP_TOP_REAR_CENTER:
        return std::array{minus3dB, minus3dB};
    // LFE is accepted but placed at zero gain, so a file with one still plays, without it.
    case SF_CHANNEL_MAP_LFE:
        return std::array{0.0f, 0.0f};
    // Any other position makes make() refuse the whole file.
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<ChannelMix> ChannelMix::make(int fileChannels, std::span<const int> positions,
                                           int outputChannels) {
    // A channel count above maxFileChannels would index past gains_.
    if (fileChannels < 1 || fileChannels > maxFileChannels || outputChannels < 1) {
        return std::nullopt;
    }
    // An empty map means WAVE order, while a map of the wrong length is refused.
    if (!positions.empty() && positions.size() != static_cast<std::size_t>(fileChannels)) {
        return std::nullopt;
    }

    ChannelMix mix;
    mix.fileChannels_ = fileChannels;
    mix.outputChannels_ = outputChannels;
    auto& g = mix.gains_;

    // One or two channels ignore any channel map.
    if (fileChannels == 1) {
        g[0] = {1.0f, 1.0f};
    } else if (fileChannels == 2) {
        g[0] = {1.0f, 0.0f};
        g[1] = {0.0f, 1.0f};
    } else {
        float sumLeft = 0.0f;
        float sumRight = 0.0f;
        for (int ch = 0; ch < fileChannels; ++ch) {
            // Channel 6 of an unmapped eight-channel file is SIDE_LEFT, which gets the gains
            // {0.707, 0}.
            const int position = positions.empty() ? waveOrder[ch] : positions[ch];
            const auto gains = stereoGains(position);
            if (!gains) {
                return std::nullopt;
            }
            g[ch] = *gains;
            sumLeft += g[ch][0];
            sumRight += g[ch][1];
        }
        // For unmapped six channels (FL FR FC LFE BL BR) each side sums to 1 + 0.707 + 0.707 =
        // 2.414, so FL becomes 0.414 and FC and BL become 0.293.
        const float loudest = std::max(sumLeft, sumRight);
        if (loudest > 1.0f) {
            for (int ch = 0; ch < fileChannels; ++ch) {
                g[ch][0] /= loudest;
                g[ch][1] /= loudest;
            }
        }
    }

    // Mono output averages the two sides into slot 0: a mono file {1,1} becomes {1,0}, and a
    // stereo file becomes {0.5,0} and {0.5,0}.
    if (outputChannels == 1) {
        for (int ch = 0; ch < fileChannels; ++ch) {
            g[ch][0] = 0.5f * (g[ch][0] + g[ch][1]);
            g[ch][1] = 0.0f;
        }
    }
    return mix;
}

void ChannelMix::apply(const float* in, float* out, std::size_t frames) const noexcept {
    // For mono output only gain column 0 is read.
    const int sides = std::min(outputChannels_, 2);
    for (std::size_t f = 0; f < frames; ++f) {
        const float* frameIn = in + f * static_cast<std::size_t>(fileChannels_);
        float* frameOut = out + f * static_cast<std::size_t>(outputChannels_);
        for (int side = 0; side < sides; ++side) {
            float sum = 0.0f;
            for (int ch = 0; ch < fileChannels_; ++ch) {
                sum += gains_[ch][side] * frameIn[ch];
            }
            frameOut[side] = sum;
        }
        // Channels past the second get silence.
        for (int extra = sides; extra < outputChannels_; ++extra) {
            frameOut[extra] = 0.0f;
        }
    }
}

} // namespace audio
