// libFuzzer target: arbitrary bytes played through audio::WaveFile the way the program plays a
// recording, to the end and once more after a rewind.
//
// The first input byte says how to play; the rest is the file:
//   bits 0-1  the output format (see outputFormats), so both rate conversion and the channel
//             fold run
//   bit 2     rewind after the first block rather than at the end, so a session is replaced
//             while its reader thread is still decoding
//
// Anything that breaks a promise WaveFile makes aborts, so libFuzzer keeps the input.

#include "ScratchFile.h"

#include "audio/DecodeInput.h"
#include "audio/WaveFile.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::array<audio::OutputFormat, 4> outputFormats = {{
    {48000, 2},
    {44100, 2},
    {22050, 1},
    {96000, 4},
}};

constexpr std::size_t blockFrames = 512;

// The reader thread is far quicker than this even under the sanitizers; a source that gives
// nothing for so long without finishing is stuck.
constexpr auto stuckAfter = std::chrono::seconds(10);

// No WAV encoding yields more than a handful of frames per byte, and no conversion here raises
// the rate more than twelvefold; this is far above both, so reaching it means an endless file.
std::uint64_t frameLimitFor(std::size_t bytes) {
    return (static_cast<std::uint64_t>(bytes) + 1024) * 1024;
}

[[noreturn]] void fail(const char* broken) {
    std::fprintf(stderr, "WaveFile fuzz: %s\n", broken);
    std::abort();
}

void require(bool holds, const char* broken) {
    if (!holds) {
        fail(broken);
    }
}

void checkLoadState(const audio::WaveFile& source, const std::string& path) {
    if (source.fileName().empty()) {
        require(source.finished(), "nothing is loaded, yet the source is not finished");
        require(source.fileSampleRate() == 0 && source.fileChannels() == 0,
                "nothing is loaded, yet the source reports a file format");
        return;
    }
    require(source.fileName() == path, "the source names a file it was never given");
    require(source.fileSampleRate() >= audio::DecodeInput::minSampleRate &&
                source.fileSampleRate() <= audio::DecodeInput::maxSampleRate,
            "a file with a refused rate was loaded");
    require(source.fileChannels() >= 1 && source.fileChannels() <= audio::DecodeInput::maxChannels,
            "a file with a refused channel count was loaded");
}

// What one pass from the start of the file handed out.
struct Pass {
    std::uint64_t frames = 0;
    std::uint64_t digest = 14695981039346656037ull; // FNV-1a over the samples' bits
    std::vector<float> firstBlock;
};

Pass play(audio::WaveFile& source, std::uint64_t frameLimit, bool firstBlockOnly) {
    const auto channels = static_cast<std::size_t>(source.outputFormat().channels);
    std::vector<float> block(blockFrames * channels);
    Pass pass;
    auto lastAudio = Clock::now();
    while (!source.finished()) {
        const std::size_t got = source.read(block.data(), blockFrames);
        require(got <= blockFrames, "read() handed out more frames than were asked for");
        if (got == 0) {
            require(Clock::now() - lastAudio < stuckAfter, "no audio for 10 s, yet not finished");
            std::this_thread::yield();
            continue;
        }
        lastAudio = Clock::now();
        const std::size_t samples = got * channels;
        for (std::size_t i = 0; i < samples; ++i) {
            require(std::isfinite(block[i]), "a sample is NaN or infinite");
            std::uint32_t bits = 0;
            std::memcpy(&bits, &block[i], sizeof bits);
            pass.digest = (pass.digest ^ bits) * 1099511628211ull;
        }
        if (pass.frames == 0) {
            pass.firstBlock.assign(block.begin(), block.begin() + static_cast<long>(samples));
        }
        pass.frames += got;
        require(pass.frames <= frameLimit, "far more audio than the file can hold");
        if (firstBlockOnly) {
            return pass;
        }
    }
    require(source.read(block.data(), blockFrames) == 0, "read() gave audio after finished()");
    require(source.allQueued(), "finished, yet not everything is queued");
    return pass;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static const fuzz::ScratchFile scratch;
    const std::uint8_t how = data[0];
    const audio::OutputFormat format = outputFormats[how & 3u];
    const bool rewindEarly = (how & 4u) != 0;
    require(scratch.write(data + 1, size - 1), "could not write the scratch file");
    const std::uint64_t frameLimit = frameLimitFor(size);

    audio::WaveFile source;
    source.setOutputFormat(format);
    source.setFileName(scratch.path());
    checkLoadState(source, scratch.path());
    const bool loaded = !source.fileName().empty();

    const Pass first = play(source, frameLimit, rewindEarly);
    require(!loaded || first.frames > 0, "a loaded file played no frame");

    // The file is still there, so the rewind must load it again and play it exactly as before.
    source.rewind();
    checkLoadState(source, scratch.path());
    require(source.fileName().empty() == !loaded, "rewinding changed whether a file is loaded");
    const Pass again = play(source, frameLimit, false);
    require(again.firstBlock == first.firstBlock, "the rewound file starts differently");
    if (!rewindEarly) {
        require(again.frames == first.frames, "the rewound file is of another length");
        require(again.digest == first.digest, "the rewound file plays differently");
    }
    return 0;
}
