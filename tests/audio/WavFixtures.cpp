/*
 * Test helpers that write audio files to disk. One of them encodes interleaved float samples with
 * libsndfile, using the given rate, channel count, format, optional channel map and ambisonic
 * flag. When a map was asked for, it reopens the file to confirm the map was stored. The other
 * writes a byte span exactly as given.
 */
#include "WavFixtures.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>

namespace wavfixtures {

void writeSound(const std::string& path, const SoundFile& how, std::span<const float> samples) {
    SF_INFO info{};
    info.samplerate = how.sampleRate;
    info.channels = how.channels;
    info.format = how.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // In this void helper a failed ASSERT returns from the helper only, so the caller goes on
    // running unless it checks for a fatal failure.
    ASSERT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
    if (!how.channelMap.empty()) {
        std::vector<int> map = how.channelMap;
        // The map is copied because sf_command takes a non-const pointer.
        sf_command(file, SFC_SET_CHANNEL_MAP_INFO, map.data(),
                   static_cast<int>(map.size() * sizeof(int)));
    }
    if (how.ambisonic) {
        EXPECT_EQ(sf_command(file, SFC_WAVEX_SET_AMBISONIC, nullptr, SF_AMBISONIC_B_FORMAT),
                  SF_AMBISONIC_B_FORMAT);
    }
    // For example, 1000 samples over 2 channels give 500 frames; samples left over past a whole
    // frame are not written.
    const auto frames = static_cast<sf_count_t>(samples.size() / how.channels);
    EXPECT_EQ(sf_writef_float(file, samples.data(), frames), frames);
    // The file is closed before it is read back, so the stored header holds the channel map.
    sf_close(file);

    // The setter's return value says nothing useful, so check what actually reached the file:
    // a test about positions must not quietly run on the default order.
    if (!how.channelMap.empty()) {
        SF_INFO readBack{};
        SNDFILE* written = sf_open(path.c_str(), SFM_READ, &readBack);
        ASSERT_NE(written, nullptr);
        std::vector<int> map(how.channelMap.size());
        const int found = sf_command(written, SFC_GET_CHANNEL_MAP_INFO, map.data(),
                                     static_cast<int>(map.size() * sizeof(int)));
        sf_close(written);
        ASSERT_EQ(found, SF_TRUE);
        ASSERT_EQ(map, how.channelMap);
    }
}


void writeBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // good() is false if either the open or the write failed.
    ASSERT_TRUE(file.good()) << path;
}

} // namespace wavfixtures
