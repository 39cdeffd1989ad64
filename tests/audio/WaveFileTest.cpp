#include "audio/WaveFile.h"

#include "audio/DecodeInput.h"

#include "WavFixtures.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <numbers>
#include <ostream>
#include <thread>
#include <vector>

using audio::OutputFormat;
using audio::WaveFile;
using namespace wavfixtures;
using namespace std::chrono_literals;

namespace {

// Reads until `frames` frames arrived or the source finished. Empty reads are bounded, so a
// source that never finishes fails the test instead of hanging it.
std::vector<float> readFrames(WaveFile& source, std::size_t frames) {
    const auto channels = static_cast<std::size_t>(source.outputFormat().channels);
    constexpr std::size_t blockFrames = 512;
    std::vector<float> out;
    std::vector<float> block(blockFrames * channels);
    int emptyReads = 0;
    while (out.size() < frames * channels && !source.finished() && emptyReads < 10000) {
        const std::size_t want = std::min(blockFrames, frames - out.size() / channels);
        const std::size_t got = source.read(block.data(), want);
        out.insert(out.end(), block.begin(), block.begin() + static_cast<long>(got * channels));
        if (got == 0) {
            ++emptyReads;
            std::this_thread::sleep_for(1ms);
        }
    }
    return out;
}

std::vector<float> readToEnd(WaveFile& source) {
    auto out = readFrames(source, 50'000'000);
    EXPECT_TRUE(source.finished());
    return out;
}

// The same sine on every channel.
std::vector<float> sine(std::size_t frames, int channels, double cyclesPerFrame, float amplitude) {
    std::vector<float> out;
    out.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const auto value = static_cast<float>(
            amplitude * std::sin(2.0 * std::numbers::pi * cyclesPerFrame * static_cast<double>(i)));
        out.insert(out.end(), static_cast<std::size_t>(channels), value);
    }
    return out;
}

std::vector<float> channel(const std::vector<float>& interleaved, int channels, int which) {
    std::vector<float> out;
    for (std::size_t i = static_cast<std::size_t>(which); i < interleaved.size();
         i += static_cast<std::size_t>(channels)) {
        out.push_back(interleaved[i]);
    }
    return out;
}

double rmsDifference(const std::vector<float>& a, const std::vector<float>& b, std::size_t n) {
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = static_cast<double>(a[i]) - b[i];
        sum += d * d;
    }
    return std::sqrt(sum / static_cast<double>(n));
}

// Least-squares gain of `out` against `in`; `residual` is what the gain leaves unexplained.
double gainOf(const std::vector<float>& out, const std::vector<float>& in, double* residual) {
    double cross = 0.0;
    double power = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        cross += static_cast<double>(out[i]) * in[i];
        power += static_cast<double>(in[i]) * in[i];
    }
    const double gain = cross / power;
    double left = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        left = std::max(left, std::abs(out[i] - gain * in[i]));
    }
    *residual = left;
    return gain;
}

int zeroCrossings(const std::vector<float>& signal) {
    int count = 0;
    for (std::size_t i = 1; i < signal.size(); ++i) {
        if ((signal[i - 1] < 0.0f) != (signal[i] < 0.0f)) {
            ++count;
        }
    }
    return count;
}

void expectRefused(WaveFile& source) {
    EXPECT_EQ(source.fileName(), "");
    EXPECT_EQ(source.fileSampleRate(), 0);
    EXPECT_EQ(source.fileChannels(), 0);
    EXPECT_TRUE(source.finished());
    std::vector<float> out(64 * static_cast<std::size_t>(source.outputFormat().channels));
    EXPECT_EQ(source.read(out.data(), 64), 0u);
}

// ---------------------------------------------------------------------------------------------
// Every encoding libsndfile writes into a WAV comes back as the signal that went in.

struct FormatCase {
    const char* name;
    int format;
    int sampleRate;
    int channels;
    float amplitude;
    double tolerance;   // RMS error the encoding's own quantisation allows
    bool padsLastBlock; // ADPCM fills its last block with silence
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class WaveFileFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(WaveFileFormats, DecodesTheSignalThatWasWritten) {
    const FormatCase& c = GetParam();
    TempFolder dir;
    const std::string path = dir.file("sound.wav");
    constexpr std::size_t frames = 5000;
    const auto written = sine(frames, c.channels, 440.0 / c.sampleRate, c.amplitude);
    ASSERT_NO_FATAL_FAILURE(writeSound(path, {c.format, c.sampleRate, c.channels}, written));

    WaveFile source;
    source.setOutputFormat({c.sampleRate, 2});
    source.setFileName(path);
    ASSERT_EQ(source.fileName(), path);
    EXPECT_EQ(source.fileSampleRate(), c.sampleRate);
    EXPECT_EQ(source.fileChannels(), c.channels);

    const auto played = readToEnd(source);
    const std::size_t playedFrames = played.size() / 2;
    if (c.padsLastBlock) {
        EXPECT_GE(playedFrames, frames);
        EXPECT_LE(playedFrames, frames + 4096);
    } else {
        EXPECT_EQ(playedFrames, frames);
    }
    ASSERT_GE(playedFrames, frames);
    const auto expected = channel(written, c.channels, 0);
    for (int side = 0; side < 2; ++side) {
        EXPECT_LE(rmsDifference(channel(played, 2, side), expected, frames), c.tolerance)
            << "side " << side;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, WaveFileFormats,
    testing::Values(
        FormatCase{"U8_8k_mono", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 1, 0.5f, 5e-3, false},
        FormatCase{"Pcm16_22k_stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 2, 0.5f, 1e-4,
                   false},
        FormatCase{"Pcm16_44k_6ch", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 6, 0.5f, 1e-4, false},
        FormatCase{"Pcm24_96k_stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 96000, 2, 0.5f, 1e-6,
                   false},
        FormatCase{"Pcm24_48k_8ch", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 8, 0.5f, 1e-6, false},
        FormatCase{"Pcm32_192k_stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 192000, 2, 0.5f, 1e-6,
                   false},
        // Float data above full scale passes through rather than wrapping or clipping.
        FormatCase{"FloatOverFullScale_44k_mono", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1, 1.5f,
                   1e-6, false},
        FormatCase{"Double_22k_stereo", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 22050, 2, 0.5f, 1e-6,
                   false},
        FormatCase{"Ulaw_8k_mono", SF_FORMAT_WAV | SF_FORMAT_ULAW, 8000, 1, 0.5f, 1e-2, false},
        FormatCase{"Alaw_8k_stereo", SF_FORMAT_WAV | SF_FORMAT_ALAW, 8000, 2, 0.5f, 1e-2, false},
        FormatCase{"ImaAdpcm_22k_mono", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 22050, 1, 0.5f, 2e-2,
                   true},
        FormatCase{"ImaAdpcm_44k_stereo", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 44100, 2, 0.5f, 2e-2,
                   true},
        FormatCase{"MsAdpcm_8k_mono", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 8000, 1, 0.5f, 2e-2,
                   true},
        FormatCase{"MsAdpcm_44k_stereo", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 44100, 2, 0.5f, 2e-2,
                   true},
        FormatCase{"Extensible_Pcm16_48k_stereo", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 48000, 2,
                   0.5f, 1e-4, false},
        FormatCase{"Extensible_Pcm16_96k_6ch", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 96000, 6, 0.5f,
                   1e-4, false},
        FormatCase{"Extensible_Float_192k_8ch", SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 192000, 8, 0.5f,
                   1e-6, false},
        FormatCase{"Rf64_Pcm16_44k_stereo", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 44100, 2, 0.5f, 1e-4,
                   false}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Files the program must not play leave the source empty, even when another file was loaded.

struct RefusedCase {
    const char* name;
    std::function<std::string(const TempFolder&)> make; // returns the path to load
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

std::string soundWith(const TempFolder& dir, const char* name, SoundFile how) {
    const std::string path = dir.file(name);
    writeSound(path, how, sine(1000, how.channels, 0.01, 0.5f));
    return path;
}

class WaveFileRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(WaveFileRefuses, LeavesTheSourceEmptyAndFinished) {
    TempFolder dir;
    const std::string playable = soundWith(dir, "playable.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16});
    WaveFile source;
    source.setFileName(playable);
    ASSERT_EQ(source.fileName(), playable);

    const std::string path = GetParam().make(dir);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    source.setFileName(path);
    expectRefused(source);
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, WaveFileRefuses,
    testing::Values(
        RefusedCase{"MissingFile", [](const TempFolder& dir) { return dir.file("absent.wav"); }},
        RefusedCase{"EmptyPath", [](const TempFolder&) { return std::string(); }},
        RefusedCase{"TextNamedWav",
                    [](const TempFolder& dir) {
                        const std::string path = dir.file("notes.wav");
                        const std::string text = "Rain on a tin roof, recorded in March.\n";
                        writeBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
                        return path;
                    }},
        RefusedCase{"Aiff",
                    [](const TempFolder& dir) {
                        return soundWith(dir, "aiff.wav", {SF_FORMAT_AIFF | SF_FORMAT_PCM_16});
                    }},
        RefusedCase{"Flac",
                    [](const TempFolder& dir) {
                        return soundWith(dir, "flac.wav", {SF_FORMAT_FLAC | SF_FORMAT_PCM_16});
                    }},
        RefusedCase{"Wave64",
                    [](const TempFolder& dir) {
                        return soundWith(dir, "w64.wav", {SF_FORMAT_W64 | SF_FORMAT_PCM_16});
                    }},
        RefusedCase{"HeaderOnly",
                    [](const TempFolder& dir) {
                        const std::string path = dir.file("header.wav");
                        writeSound(path, {SF_FORMAT_WAV | SF_FORMAT_PCM_16}, {});
                        return path;
                    }},
        RefusedCase{"HeaderPromisesDataThatIsMissing",
                    [](const TempFolder& dir) {
                        const std::string path = dir.file("promise.wav");
                        writeBytes(path, pcm16Wave(1, 48000, 2000, {}));
                        return path;
                    }},
        RefusedCase{"ZeroChannels",
                    [](const TempFolder& dir) {
                        const std::string path = dir.file("zero.wav");
                        const std::vector<std::int16_t> data(200, 1000);
                        writeBytes(path, pcm16Wave(0, 48000, 400, data));
                        return path;
                    }},
        RefusedCase{
            "NineChannels",
            [](const TempFolder& dir) {
                return soundWith(dir, "nine.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 9});
            }},
        RefusedCase{"Rate4000",
                    [](const TempFolder& dir) {
                        return soundWith(dir, "slow.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4000});
                    }},
        RefusedCase{
            "Rate384000",
            [](const TempFolder& dir) {
                return soundWith(dir, "fast.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 384000});
            }},
        RefusedCase{"Ambisonic",
                    [](const TempFolder& dir) {
                        return soundWith(dir, "bformat.wav",
                                         {SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 48000, 4, {}, true});
                    }},
        // Opening a named pipe for reading would wait for a writer that never comes.
        RefusedCase{"NamedPipe",
                    [](const TempFolder& dir) {
                        const std::string path = dir.file("pipe.wav");
                        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
                        return path;
                    }},
        RefusedCase{"Folder",
                    [](const TempFolder& dir) {
                        const std::string path = dir.file("folder.wav");
                        std::filesystem::create_directory(path);
                        return path;
                    }}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Damaged files play what is actually there, then finish.

struct DamagedCase {
    const char* name;
    std::uint32_t claimedDataBytes;
    std::size_t samplesPresent; // 16-bit stereo; an odd count ends in half a frame
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class WaveFileDamaged : public testing::TestWithParam<DamagedCase> {};

TEST_P(WaveFileDamaged, PlaysTheFramesThatArePresent) {
    const DamagedCase& c = GetParam();
    std::vector<std::int16_t> data(c.samplesPresent);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::int16_t>((i % 2 == 0 ? 1 : -1) * static_cast<int>(i * 20));
    }
    TempFolder dir;
    const std::string path = dir.file("damaged.wav");
    ASSERT_NO_FATAL_FAILURE(writeBytes(path, pcm16Wave(2, 48000, c.claimedDataBytes, data)));

    WaveFile source;
    source.setOutputFormat({48000, 2});
    source.setFileName(path);
    ASSERT_EQ(source.fileName(), path);
    const auto played = readToEnd(source);
    ASSERT_EQ(played.size(), c.samplesPresent / 2 * 2);
    for (std::size_t i = 0; i < played.size(); ++i) {
        ASSERT_FLOAT_EQ(played[i], data[i] / 32768.0f) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Headers, WaveFileDamaged,
                         testing::Values(DamagedCase{"TruncatedMidFrame", 4000, 1001},
                                         DamagedCase{"DataSizeBeyondTheFile", 0x7fffff00u, 600}),
                         [](const testing::TestParamInfo<DamagedCase>& info) {
                             return info.param.name;
                         });

// ---------------------------------------------------------------------------------------------
// Rate conversion keeps the length in seconds and the pitch.

struct RateCase {
    int fileRate;
    int outputRate;
};

void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.fileRate << " Hz to " << c.outputRate << " Hz";
}

class WaveFileRates : public testing::TestWithParam<RateCase> {};

TEST_P(WaveFileRates, KeepsDurationAndPitch) {
    const RateCase& c = GetParam();
    TempFolder dir;
    const std::string path = dir.file("tone.wav");
    // One second of 1 kHz.
    ASSERT_NO_FATAL_FAILURE(
        writeSound(path, {SF_FORMAT_WAV | SF_FORMAT_FLOAT, c.fileRate, 1},
                   sine(static_cast<std::size_t>(c.fileRate), 1, 1000.0 / c.fileRate, 0.5f)));

    WaveFile source;
    source.setOutputFormat({c.outputRate, 2});
    source.setFileName(path);
    ASSERT_EQ(source.fileName(), path);
    const auto left = channel(readToEnd(source), 2, 0);

    EXPECT_NEAR(static_cast<double>(left.size()), c.outputRate, c.outputRate * 0.002 + 8);
    EXPECT_NEAR(zeroCrossings(left), 2000, 4);
    const auto middle = std::max_element(left.begin() + static_cast<long>(left.size() / 4),
                                         left.begin() + static_cast<long>(left.size() * 3 / 4));
    EXPECT_NEAR(*middle, 0.5f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Conversions, WaveFileRates,
                         testing::Values(RateCase{44100, 48000}, RateCase{48000, 44100},
                                         RateCase{96000, 48000}, RateCase{8000, 48000},
                                         RateCase{22050, 192000}),
                         [](const testing::TestParamInfo<RateCase>& info) {
                             return std::to_string(info.param.fileRate) + "_to_" +
                                    std::to_string(info.param.outputRate);
                         });

// ---------------------------------------------------------------------------------------------
// Channels land where their speaker position says.

enum class Lands { BothSidesUnchanged, LeftOnly, RightOnly, CentredEqually, Nowhere };

struct ChannelCase {
    const char* name;
    int format;
    int channels;
    std::vector<int> map;
    int signalChannel; // the only channel with sound in it
    Lands lands;
};

void PrintTo(const ChannelCase& c, std::ostream* os) {
    *os << c.name;
}

class WaveFileChannels : public testing::TestWithParam<ChannelCase> {};

TEST_P(WaveFileChannels, PlacesTheSignalByPosition) {
    const ChannelCase& c = GetParam();
    constexpr std::size_t frames = 2000;
    const auto signal = sine(frames, 1, 0.01, 0.8f);
    std::vector<float> written(frames * static_cast<std::size_t>(c.channels), 0.0f);
    for (std::size_t i = 0; i < frames; ++i) {
        written[i * static_cast<std::size_t>(c.channels) +
                static_cast<std::size_t>(c.signalChannel)] = signal[i];
    }
    TempFolder dir;
    const std::string path = dir.file("placed.wav");
    ASSERT_NO_FATAL_FAILURE(writeSound(path, {c.format, 48000, c.channels, c.map}, written));

    WaveFile source;
    source.setOutputFormat({48000, 2});
    source.setFileName(path);
    ASSERT_EQ(source.fileName(), path);
    const auto played = readToEnd(source);
    ASSERT_EQ(played.size(), frames * 2);

    double residual = 0.0;
    const double left = gainOf(channel(played, 2, 0), signal, &residual);
    EXPECT_LT(residual, 1e-5);
    const double right = gainOf(channel(played, 2, 1), signal, &residual);
    EXPECT_LT(residual, 1e-5);
    switch (c.lands) {
    case Lands::BothSidesUnchanged:
        EXPECT_NEAR(left, 1.0, 1e-6);
        EXPECT_NEAR(right, 1.0, 1e-6);
        break;
    case Lands::LeftOnly:
        EXPECT_GT(left, 0.1);
        EXPECT_LE(left, 1.0 + 1e-6);
        EXPECT_EQ(right, 0.0);
        break;
    case Lands::RightOnly:
        EXPECT_EQ(left, 0.0);
        EXPECT_GT(right, 0.1);
        EXPECT_LE(right, 1.0 + 1e-6);
        break;
    case Lands::CentredEqually:
        EXPECT_GT(left, 0.1);
        EXPECT_LE(left, 1.0 + 1e-6);
        EXPECT_NEAR(left, right, 1e-6);
        break;
    case Lands::Nowhere:
        EXPECT_EQ(left, 0.0);
        EXPECT_EQ(right, 0.0);
        break;
    }
}

constexpr int wav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
constexpr int wavex = SF_FORMAT_WAVEX | SF_FORMAT_FLOAT;

INSTANTIATE_TEST_SUITE_P(
    Layouts, WaveFileChannels,
    testing::Values(
        ChannelCase{"Mono", wav, 1, {}, 0, Lands::BothSidesUnchanged},
        ChannelCase{"StereoLeft", wav, 2, {}, 0, Lands::LeftOnly},
        ChannelCase{"StereoRight", wav, 2, {}, 1, Lands::RightOnly},
        ChannelCase{"SixFrontCentre", wav, 6, {}, 2, Lands::CentredEqually},
        ChannelCase{"SixLfe", wav, 6, {}, 3, Lands::Nowhere},
        ChannelCase{"SixBackLeft", wav, 6, {}, 4, Lands::LeftOnly},
        ChannelCase{"EightSideRight", wav, 8, {}, 7, Lands::RightOnly},
        // A channel map wins over the default order: channel 0 here is the centre, channel 2 of a
        // quad file is back left rather than front centre. (libsndfile reads the WAVE mask back
        // as LEFT / RIGHT / CENTER, so the maps are written that way.)
        ChannelCase{"MappedCentreFirst",
                    wavex,
                    3,
                    {SF_CHANNEL_MAP_CENTER, SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT},
                    0,
                    Lands::CentredEqually},
        ChannelCase{"MappedQuadBackLeft",
                    wavex,
                    4,
                    {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_REAR_LEFT,
                     SF_CHANNEL_MAP_REAR_RIGHT},
                    2,
                    Lands::LeftOnly},
        ChannelCase{"MappedQuadBackRight",
                    wavex,
                    4,
                    {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_REAR_LEFT,
                     SF_CHANNEL_MAP_REAR_RIGHT},
                    3,
                    Lands::RightOnly}),
    [](const testing::TestParamInfo<ChannelCase>& info) { return info.param.name; });

// The same full-scale signal on every channel must never come out louder than full scale, on a
// stereo or a mono output; where the layout is symmetric it comes out unchanged.
class WaveFileFullScale : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(WaveFileFullScale, NeverExceedsFullScale) {
    const auto [fileChannels, outputChannels] = GetParam();
    constexpr std::size_t frames = 1000;
    TempFolder dir;
    const std::string path = dir.file("loud.wav");
    const auto written = sine(frames, fileChannels, 0.01, 1.0f);
    ASSERT_NO_FATAL_FAILURE(writeSound(path, {wav, 48000, fileChannels}, written));

    WaveFile source;
    source.setOutputFormat({48000, outputChannels});
    source.setFileName(path);
    ASSERT_EQ(source.fileName(), path);
    const auto played = readToEnd(source);
    ASSERT_EQ(played.size(), frames * static_cast<std::size_t>(outputChannels));

    const auto in = channel(written, fileChannels, 0);
    for (int out = 0; out < outputChannels; ++out) {
        double residual = 0.0;
        const double gain = gainOf(channel(played, outputChannels, out), in, &residual);
        EXPECT_LT(residual, 1e-5);
        EXPECT_LE(gain, 1.0 + 1e-6) << "output channel " << out;
        EXPECT_GE(gain, 0.5) << "output channel " << out;
    }
}

INSTANTIATE_TEST_SUITE_P(AllCounts, WaveFileFullScale,
                         testing::Combine(testing::Range(1, 9), testing::Values(1, 2)));

// A mono output hears both sides: what is common stays, what is opposite cancels.
TEST(WaveFileMonoOutput, AveragesLeftAndRight) {
    constexpr std::size_t frames = 1000;
    const auto signal = sine(frames, 1, 0.01, 0.5f);
    std::vector<float> inPhase;
    std::vector<float> opposite;
    for (float value : signal) {
        inPhase.insert(inPhase.end(), {value, value});
        opposite.insert(opposite.end(), {value, -value});
    }
    TempFolder dir;
    WaveFile source;
    source.setOutputFormat({48000, 1});
    for (const auto& [written, expectedGain] :
         {std::pair{inPhase, 1.0}, std::pair{opposite, 0.0}}) {
        const std::string path = dir.file(expectedGain > 0 ? "same.wav" : "opposite.wav");
        ASSERT_NO_FATAL_FAILURE(writeSound(path, {wav, 48000, 2}, written));
        source.setFileName(path);
        const auto played = readToEnd(source);
        ASSERT_EQ(played.size(), frames);
        double residual = 0.0;
        EXPECT_NEAR(gainOf(played, signal, &residual), expectedGain, 1e-6) << path;
        EXPECT_LT(residual, 1e-6);
    }
}

// ---------------------------------------------------------------------------------------------
// Rewinding, switching files and changing the output format. The ramp lasts five times as long as
// the source buffers ahead, so its reader has to wait for room and wrap around the ring.

class WaveFilePlayback : public testing::Test {
protected:
    void SetUp() override {
        ramp_.resize(rampFrames);
        for (std::size_t i = 0; i < rampFrames; ++i) {
            ramp_[i] = static_cast<float>(i) / rampFrames;
        }
        ASSERT_NO_FATAL_FAILURE(writeSound(rampPath_, {wav, rate, 1}, ramp_));
        source_.setOutputFormat({rate, 1});
        source_.setFileName(rampPath_);
        ASSERT_EQ(source_.fileName(), rampPath_);
    }

    void expectRampFrom(const std::vector<float>& played, int channels) const {
        ASSERT_FALSE(played.empty());
        for (std::size_t i = 0; i < played.size(); ++i) {
            ASSERT_EQ(played[i], ramp_[i / static_cast<std::size_t>(channels)]) << "sample " << i;
        }
    }

    static constexpr int rate = 8000;
    static constexpr std::size_t rampFrames = 5 * rate;
    TempFolder dir_;
    const std::string rampPath_ = dir_.file("ramp.wav");
    std::vector<float> ramp_;
    WaveFile source_;
};

TEST_F(WaveFilePlayback, RewindStartsAgainFromTheFirstFrame) {
    expectRampFrom(readFrames(source_, 5000), 1);
    source_.rewind();
    expectRampFrom(readFrames(source_, 100), 1);

    EXPECT_EQ(readToEnd(source_).size(), rampFrames - 100);
    source_.rewind();
    EXPECT_FALSE(source_.finished());
    const auto again = readToEnd(source_);
    EXPECT_EQ(again.size(), rampFrames);
    expectRampFrom(again, 1);
}

TEST_F(WaveFilePlayback, NewFileReplacesTheOldOneFromItsStart) {
    readFrames(source_, 5000);
    const std::string other = dir_.file("other.wav");
    const std::vector<float> constant(2 * 3000, -0.25f);
    ASSERT_NO_FATAL_FAILURE(
        writeSound(other, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 2}, constant));
    source_.setFileName(other);
    EXPECT_EQ(source_.fileName(), other);
    EXPECT_EQ(source_.fileChannels(), 2);
    const auto played = readToEnd(source_);
    ASSERT_EQ(played.size(), 3000u);
    EXPECT_TRUE(std::all_of(played.begin(), played.end(), [](float v) { return v == -0.25f; }));
}

TEST_F(WaveFilePlayback, NewOutputFormatRestartsTheFile) {
    readFrames(source_, 5000);
    source_.setOutputFormat({rate, 2});
    EXPECT_EQ(source_.fileName(), rampPath_);
    EXPECT_EQ(source_.outputFormat(), (OutputFormat{rate, 2}));
    expectRampFrom(readFrames(source_, 1000), 2);
}

// The audio thread keeps reading while the UI thread swaps files and rewinds under it. Every
// sample it gets must come whole from one of the two files.
TEST(WaveFileThreads, SwapsWhileReadingAreSafe) {
    TempFolder dir;
    const std::string quiet = dir.file("quiet.wav");
    const std::string loud = dir.file("loud.wav");
    ASSERT_NO_FATAL_FAILURE(writeSound(quiet, {wav, 48000, 1}, std::vector<float>(48000, 0.25f)));
    ASSERT_NO_FATAL_FAILURE(writeSound(loud, {wav, 48000, 1}, std::vector<float>(48000, -0.5f)));

    WaveFile source;
    source.setOutputFormat({48000, 1});
    std::atomic<bool> stop{false};
    std::atomic<int> strays{0};
    std::thread audio([&] {
        std::vector<float> block(256);
        while (!stop.load()) {
            const std::size_t got = source.read(block.data(), block.size());
            for (std::size_t i = 0; i < got; ++i) {
                if (block[i] != 0.25f && block[i] != -0.5f) {
                    ++strays;
                }
            }
            (void)source.finished();
            if (got == 0) {
                std::this_thread::yield();
            }
        }
    });
    for (int round = 0; round < 40; ++round) {
        source.setFileName(round % 2 == 0 ? quiet : loud);
        source.rewind();
        if (round % 10 == 9) {
            source.setFileName("");
        }
    }
    stop = true;
    audio.join();
    EXPECT_EQ(strays.load(), 0);
}

// ---------------------------------------------------------------------------------------------
// The recordings Debian's alsa-utils installs: real files from a real recorder.

class WaveFileAlsaSounds : public testing::TestWithParam<const char*> {};

TEST_P(WaveFileAlsaSounds, PlayToTheEnd) {
    const std::string path = std::string("/usr/share/sounds/alsa/") + GetParam();
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing; install alsa-utils";
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    sf_close(file);

    WaveFile source;
    source.setOutputFormat({44100, 2});
    source.setFileName(path);
    ASSERT_EQ(source.fileName(), path);
    EXPECT_EQ(source.fileSampleRate(), info.samplerate);
    const auto played = readToEnd(source);
    const double expectedFrames = static_cast<double>(info.frames) * 44100 / info.samplerate;
    EXPECT_NEAR(static_cast<double>(played.size() / 2), expectedFrames, expectedFrames * 0.002 + 8);
    EXPECT_TRUE(std::any_of(played.begin(), played.end(), [](float v) { return v != 0.0f; }));
}

INSTANTIATE_TEST_SUITE_P(Installed, WaveFileAlsaSounds,
                         testing::Values("Front_Center.wav", "Front_Left.wav", "Front_Right.wav",
                                         "Rear_Center.wav", "Rear_Left.wav", "Rear_Right.wav",
                                         "Side_Left.wav", "Side_Right.wav", "Noise.wav"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

// ---------------------------------------------------------------------------------------------
// Float data holding what no recorder writes: NaN, infinities and values near the float limit.
// They play as silence or as a bounded peak, never as NaN or infinity, which the volume stage
// would pass to the device.

class WaveFileHostileFloats : public testing::TestWithParam<int> {};

TEST_P(WaveFileHostileFloats, PlayFiniteAndBounded) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float huge = std::numeric_limits<float>::max();
    const float peak = audio::DecodeInput::loudestSample;
    const std::vector<float> written = {nan, inf, -inf, huge, -huge, 1.5f, -0.25f};
    const std::vector<float> expected = {0.0f, peak, -peak, peak, -peak, 1.5f, -0.25f};
    TempFolder dir;
    const std::string path = dir.file("hostile.wav");
    ASSERT_NO_FATAL_FAILURE(writeSound(path, {GetParam(), 48000, 1}, written));

    WaveFile source;
    source.setOutputFormat({48000, 2});
    source.setFileName(path);
    ASSERT_EQ(source.fileName(), path);
    const auto played = readToEnd(source);
    ASSERT_EQ(played.size(), expected.size() * 2);
    for (std::size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i], expected[i / 2]) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, WaveFileHostileFloats,
                         testing::Values(SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                                         SF_FORMAT_WAV | SF_FORMAT_DOUBLE),
                         [](const testing::TestParamInfo<int>& info) {
                             const bool isFloat =
                                 (info.param & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT;
                             return isFloat ? "Float" : "Double";
                         });

// Files the wave file fuzzer (tests/fuzz) found breaking a promise of the source, played to the
// end on each output format the fuzzer uses.

struct FuzzFinding {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

void PrintTo(const FuzzFinding& c, std::ostream* os) {
    *os << c.name;
}

class WaveFileFuzzFindings : public testing::TestWithParam<FuzzFinding> {};

TEST_P(WaveFileFuzzFindings, PlayToTheEndWithFiniteSamples) {
    TempFolder dir;
    const std::string path = dir.file("found.wav");
    ASSERT_NO_FATAL_FAILURE(writeBytes(path, GetParam().bytes));
    for (const OutputFormat format : {OutputFormat{48000, 2}, OutputFormat{44100, 2},
                                      OutputFormat{22050, 1}, OutputFormat{96000, 4}}) {
        SCOPED_TRACE(testing::Message() << format.sampleRate << " Hz, " << format.channels);
        WaveFile source;
        source.setOutputFormat(format);
        source.setFileName(path);
        ASSERT_EQ(source.fileName(), path);
        const auto played = readToEnd(source);
        EXPECT_FALSE(played.empty());
        EXPECT_TRUE(
            std::all_of(played.begin(), played.end(), [](float v) { return std::isfinite(v); }));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Found, WaveFileFuzzFindings,
    testing::Values(
        // WAVE_FORMAT_EXTENSIBLE float, 3 channels at 8791 Hz, one frame whose second sample is
        // NaN: it came out of the fold and the rate converter as NaN on every side.
        FuzzFinding{"NanInExtensibleFloat",
                    {0x52, 0x49, 0x46, 0x46, 0x01, 0x00, 0x00, 0x00, 0x57, 0x41, 0x56, 0x45,
                     0x66, 0x6d, 0x74, 0x20, 0x28, 0x00, 0x00, 0x00, 0xfe, 0xff, 0x03, 0x00,
                     0x57, 0x22, 0x00, 0x00, 0x00, 0xca, 0x08, 0x00, 0x0c, 0x00, 0x20, 0x00,
                     0x16, 0x00, 0x20, 0x00, 0x34, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
                     0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71,
                     0x64, 0x61, 0x74, 0x61, 0x80, 0x07, 0x27, 0x4e, 0x74, 0x3e, 0x76, 0xbe,
                     0xff, 0xbe, 0xfc, 0xff, 0xa0, 0xbe, 0xfc, 0xbe}}),
    [](const testing::TestParamInfo<FuzzFinding>& info) { return info.param.name; });

} // namespace
