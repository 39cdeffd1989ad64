// Writes the seed corpus of wavefile_fuzzer into the folder it is given: one short file for each
// kind of WAV the decoding tests play or refuse, plus a few damaged headers, each once for every
// way the fuzz target can play it (its leading byte). Starting from real files lets the fuzzer
// spend its time inside the decoders rather than guessing at RIFF headers.
//
// Usage: wavefile_fuzz_seeds <folder>

#include "RawWave.h"

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Short keeps every seed well inside the fuzzer's input size limit.
constexpr int seedFrames = 160;
// Leading bytes: two bits of output format, one bit of when to rewind.
constexpr int waysToPlay = 8;

struct EncodedSeed {
    const char* name;
    int format; // SF_FORMAT_* container | encoding
    int sampleRate;
    int channels;
    float amplitude;
    std::vector<int> channelMap = {};
    bool ambisonic = false;
};

constexpr int wav = SF_FORMAT_WAV;
constexpr int wavex = SF_FORMAT_WAVEX;

const std::vector<EncodedSeed>& encodedSeeds() {
    static const std::vector<EncodedSeed> seeds = {
        {"u8-8k-mono", wav | SF_FORMAT_PCM_U8, 8000, 1, 0.5f},
        {"pcm16-22k-stereo", wav | SF_FORMAT_PCM_16, 22050, 2, 0.5f},
        {"pcm16-44k-6ch", wav | SF_FORMAT_PCM_16, 44100, 6, 0.5f},
        {"pcm24-96k-stereo", wav | SF_FORMAT_PCM_24, 96000, 2, 0.5f},
        {"pcm24-48k-8ch", wav | SF_FORMAT_PCM_24, 48000, 8, 0.5f},
        {"pcm32-192k-stereo", wav | SF_FORMAT_PCM_32, 192000, 2, 0.5f},
        {"float-44k-mono-over-full-scale", wav | SF_FORMAT_FLOAT, 44100, 1, 1.5f},
        {"double-22k-stereo", wav | SF_FORMAT_DOUBLE, 22050, 2, 0.5f},
        {"ulaw-8k-mono", wav | SF_FORMAT_ULAW, 8000, 1, 0.5f},
        {"alaw-8k-stereo", wav | SF_FORMAT_ALAW, 8000, 2, 0.5f},
        {"ima-adpcm-22k-mono", wav | SF_FORMAT_IMA_ADPCM, 22050, 1, 0.5f},
        {"ima-adpcm-44k-stereo", wav | SF_FORMAT_IMA_ADPCM, 44100, 2, 0.5f},
        {"ms-adpcm-8k-mono", wav | SF_FORMAT_MS_ADPCM, 8000, 1, 0.5f},
        {"ms-adpcm-44k-stereo", wav | SF_FORMAT_MS_ADPCM, 44100, 2, 0.5f},
        {"gsm610-8k-mono", wav | SF_FORMAT_GSM610, 8000, 1, 0.5f},
        {"g721-8k-mono", wav | SF_FORMAT_G721_32, 8000, 1, 0.5f},
        {"wavex-pcm16-48k-stereo", wavex | SF_FORMAT_PCM_16, 48000, 2, 0.5f},
        {"wavex-pcm16-96k-6ch", wavex | SF_FORMAT_PCM_16, 96000, 6, 0.5f},
        {"wavex-float-192k-8ch", wavex | SF_FORMAT_FLOAT, 192000, 8, 0.5f},
        {"wavex-float-48k-mapped-3ch",
         wavex | SF_FORMAT_FLOAT,
         48000,
         3,
         0.5f,
         {SF_CHANNEL_MAP_CENTER, SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT}},
        {"wavex-pcm16-48k-ambisonic", wavex | SF_FORMAT_PCM_16, 48000, 4, 0.5f, {}, true},
        {"rf64-pcm16-44k-stereo", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 44100, 2, 0.5f},
        {"pcm16-48k-9ch", wav | SF_FORMAT_PCM_16, 48000, 9, 0.5f},
        {"pcm16-4k-mono", wav | SF_FORMAT_PCM_16, 4000, 1, 0.5f},
    };
    return seeds;
}

// A 440 Hz tone, each channel a little later than the one before, so a fold that mixed up
// channels would change the output.
std::vector<float> tone(const EncodedSeed& seed) {
    std::vector<float> out;
    for (int frame = 0; frame < seedFrames; ++frame) {
        for (int ch = 0; ch < seed.channels; ++ch) {
            const double phase = 2.0 * std::numbers::pi * (440.0 * frame / seed.sampleRate) + ch;
            out.push_back(seed.amplitude * static_cast<float>(std::sin(phase)));
        }
    }
    return out;
}

std::vector<std::uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Encodes through libsndfile, which wants a file of its own to seek in; empty on failure.
std::vector<std::uint8_t> encode(const EncodedSeed& seed, const fs::path& scratch) {
    SF_INFO info{};
    info.samplerate = seed.sampleRate;
    info.channels = seed.channels;
    info.format = seed.format;
    SNDFILE* file = sf_open(scratch.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "%s: %s\n", seed.name, sf_strerror(nullptr));
        return {};
    }
    if (!seed.channelMap.empty()) {
        std::vector<int> map = seed.channelMap;
        sf_command(file, SFC_SET_CHANNEL_MAP_INFO, map.data(),
                   static_cast<int>(map.size() * sizeof(int)));
    }
    if (seed.ambisonic) {
        sf_command(file, SFC_WAVEX_SET_AMBISONIC, nullptr, SF_AMBISONIC_B_FORMAT);
    }
    const std::vector<float> samples = tone(seed);
    const sf_count_t written = sf_writef_float(file, samples.data(), seedFrames);
    sf_close(file);
    auto bytes = fileBytes(scratch);
    fs::remove(scratch);
    if (written != seedFrames) {
        std::fprintf(stderr, "%s: wrote %lld of %d frames\n", seed.name,
                     static_cast<long long>(written), seedFrames);
        return {};
    }
    return bytes;
}

struct RawSeed {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

std::vector<std::int16_t> alternating(std::size_t samples) {
    std::vector<std::int16_t> out(samples);
    for (std::size_t i = 0; i < samples; ++i) {
        out[i] = static_cast<std::int16_t>((i % 2 == 0 ? 1 : -1) * static_cast<int>(i * 20));
    }
    return out;
}

// Headers that disagree with what follows them, as the damaged-file tests write them.
std::vector<RawSeed> damagedSeeds() {
    return {
        {"damaged-truncated-mid-frame", pcm16Wave(2, 48000, 4000, alternating(101))},
        {"damaged-data-size-beyond-file", pcm16Wave(2, 48000, 0x7fffff00u, alternating(120))},
        {"damaged-promised-data-missing", pcm16Wave(1, 48000, 2000, {})},
        {"damaged-zero-channels", pcm16Wave(0, 48000, 400, alternating(200))},
    };
}

bool writeSeed(const fs::path& folder, const std::string& name,
               const std::vector<std::uint8_t>& bytes) {
    for (int how = 0; how < waysToPlay; ++how) {
        std::ofstream out(folder / (name + "-" + std::to_string(how)), std::ios::binary);
        out.put(static_cast<char>(how));
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "%s: could not write\n", name.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    const fs::path scratch = folder / "encoding.tmp";

    for (const EncodedSeed& seed : encodedSeeds()) {
        const auto bytes = encode(seed, scratch);
        if (bytes.empty() || !writeSeed(folder, seed.name, bytes)) {
            return 1;
        }
    }
    for (const RawSeed& seed : damagedSeeds()) {
        if (!writeSeed(folder, seed.name, seed.bytes)) {
            return 1;
        }
    }
    return 0;
}
