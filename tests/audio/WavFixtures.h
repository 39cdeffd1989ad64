#pragma once

#include "RawWave.h"
#include "TempFolder.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace wavfixtures {

struct SoundFile {
    SoundFile(int format, int sampleRate = 48000, int channels = 1,
              std::vector<int> channelMap = {}, bool ambisonic = false)
        : format(format), sampleRate(sampleRate), channels(channels),
          channelMap(std::move(channelMap)), ambisonic(ambisonic) {}

    int format; // SF_FORMAT_* container | encoding
    int sampleRate;
    int channels;
    std::vector<int> channelMap; // SF_CHANNEL_MAP_* per channel; empty writes none
    bool ambisonic;
};

// Writes interleaved samples through libsndfile; fails the calling test when it cannot.
void writeSound(const std::string& path, const SoundFile& how, std::span<const float> samples);

using ::pcm16Wave;

void writeBytes(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace wavfixtures
