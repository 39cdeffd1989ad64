// Audio benchmarks, run on a paced device (a JACK server on its dummy driver, reached through the
// ALSA default device) by bench/run-audio-benchmarks.sh:
//   write <file> <seconds>   writes a 48 kHz stereo 16-bit test recording
//   latency <file>           start to first non-silent frame handed to the device
//   loop <file>              the silence a looping file leaves between its passes
//   play <file>              the whole program playing the file with its displays drawing:
//                            render durations, underflows, CPU; then aplay on the same file
//   memory <file> <seconds>  peak resident memory while playing the file

#include "BenchStats.h"
#include "TimedSink.h"

#include "app/BoardLayout.h"
#include "app/SoundBoard.h"
#include "audio/PlaybackChain.h"
#include "audio/PortAudioSink.h"
#include "audio/WaveOutput.h"
#include "library/RandomSource.h"
#include "library/RealFileSystem.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace {

// Works for RUSAGE_SELF or RUSAGE_CHILDREN. The two microsecond fields are added before dividing,
// so a combined total over a million is still counted correctly.
double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Reads steady_clock, the same clock TimedSink stamps firstLoudAt() with, so the two can be
// subtracted directly.
std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               bench::Clock::now().time_since_epoch())
        .count();
}

// Writes a mono signal into both channels: a sine whose frequency drifts with sin(t), plus small
// noise. The fixed seed 7 makes every run write the same file. The file is written in one-second
// blocks: 2.5 s is 120000 frames, written as 48000, 48000 and 24000.
int writeRecording(const char* path, double seconds) {
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path, SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    std::vector<short> block(48000 * 2);
    std::minstd_rand noise(7);
    const long total = static_cast<long>(seconds * 48000);
    for (long done = 0; done < total;) {
        const long frames = std::min<long>(48000, total - done);
        for (long f = 0; f < frames; ++f) {
            const double t = double(done + f) / 48000;
            // The peak is at most 0.3 + 0.05 = 0.35, so scaling by 32767 stays well inside the
            // short range.
            const double v = 0.3 * std::sin(2 * M_PI * (300 + 200 * std::sin(t)) * t) +
                             0.05 * (double(noise() % 2000) / 1000 - 1);
            block[2 * f] = block[2 * f + 1] = static_cast<short>(v * 32767);
        }
        sf_writef_short(file, block.data(), frames);
        done += frames;
    }
    sf_close(file);
    return 0;
}

// The chain without a window, on the timed device.
struct TimedChain {
    // Members are initialised in declaration order, so stopRequested and sink exist before chain
    // is built and loaded is set after it. The chain takes ownership of the sink, and the raw
    // pointer is kept for reading its timings.
    explicit TimedChain(const char* path)
        : sink(new bench::TimedSink(256)),
          chain(std::unique_ptr<audio::AudioSink>(sink), nullptr, stopRequested),
          loaded(chain.load(path)) {}
    bool ready() const {
        // If the chain's output holds a sink other than the timed one, no timings would reach this
        // object, and that is reported the same way as a failed load.
        if (&chain.wavOut().sink() != sink || !loaded) {
            std::fprintf(stderr, "the device did not open, or the file did not load\n");
            return false;
        }
        return true;
    }

    bool stopRequested = false;
    bench::TimedSink* sink; // owned by the output
    audio::PlaybackChain chain;
    bool loaded;
};

// Measures 300 starts. Each round rewinds the chain, arms the detector and starts output, then
// spins until a buffer with sound has been rendered or one second has passed.
int latency(const char* path) {
    TimedChain timed(path);
    if (!timed.ready()) {
        return 1;
    }
    audio::PlaybackChain& chain = timed.chain;
    bench::TimedSink* sink = timed.sink;
    audio::WaveOutput& output = chain.wavOut();
    std::vector<double> ms;
    std::minstd_rand jitter(1);
    for (int round = 0; round < 300; ++round) {
        chain.rewind();
        sink->armLoudDetector();
        const std::int64_t began = nowNs();
        output.start();
        while (sink->firstLoudAt() == 0 && nowNs() - began < 1'000'000'000) {
            std::this_thread::yield();
        }
        // The time from start() to the end of the first render that held a non-zero sample.
        ms.push_back((sink->firstLoudAt() - began) / 1e6);
        output.stop();
        // Start at every phase of the device's buffer cycle.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + jitter() % 7000));
    }
    // One buffer period in milliseconds: 256 frames at 48000 Hz is 5.33 ms, which sets the printed
    // goal at 10.33 ms.
    const double period = 1000.0 * sink->bufferFrames() / output.format().sampleRate;
    std::printf("device: %d Hz, %zu-frame buffers (%.2f ms), reported latency %.2f ms\n",
                output.format().sampleRate, sink->bufferFrames(), period,
                sink->outputLatency() * 1000);
    bench::print("start to first non-silent frame handed over", bench::summarise(ms), "ms");
    std::printf("goal: p95 <= %.2f ms (one buffer period + 5 ms)\n", period + 5);
    return 0;
}

// Loops the file until 101 starts have been seen, giving up to 100 restarts. Each silent run
// between two stretches of sound counts as a gap. At most 4096 gaps are kept, and each is
// converted from frames to milliseconds.
int loop(const char* path) {
    TimedChain timed(path);
    if (!timed.ready()) {
        return 1;
    }
    audio::PlaybackChain& chain = timed.chain;
    bench::TimedSink* sink = timed.sink;
    const audio::WaveOutput& output = chain.wavOut();
    chain.setLoop(true);
    QSignalSpy started(&output, &audio::WaveOutput::started);
    chain.startPlayback();
    // wait() runs the event loop, so the queued started signals are delivered while waiting.
    while (started.count() < 101) {
        started.wait(1000);
    }
    chain.stopPlayback();
    std::vector<double> gaps;
    for (const std::size_t frames : sink->takeGaps()) {
        gaps.push_back(1000.0 * double(frames) / output.format().sampleRate);
    }
    const double period = 1000.0 * sink->bufferFrames() / output.format().sampleRate;
    std::printf("%zu loop restarts of a %s recording, %.2f ms buffers\n", gaps.size(),
                std::filesystem::path(path).filename().c_str(), period);
    bench::print("silence between passes", bench::summarise(gaps), "ms");
    return 0;
}

// Builds a temporary library holding the file as the only sound in Switch_1 and points the board's
// folder field at it. It shows the board, waits 500 ms and discards the timings gathered so far.
// It then clicks the first sound button and waits for playback to stop, measuring wall time, CPU
// time, render durations and underflows.
int play(const char* path) {
    const auto libraryRoot = std::filesystem::temp_directory_path() / "pelorin-bench-play";
    std::filesystem::remove_all(libraryRoot);
    std::filesystem::create_directories(libraryRoot / "Switch_1");
    std::filesystem::copy_file(path, libraryRoot / "Switch_1" / "long.wav");

    library::RealFileSystem fs;
    library::SeededRandom random;
    auto owned = std::make_unique<bench::TimedSink>(256);
    // The board owns the sink from here on. The raw pointer stays valid while the board exists.
    bench::TimedSink* sink = owned.get();
    app::SoundBoard board(app::compactLayout(),
                          app::SoundBoard::Services{fs, random, std::move(owned)});
    board.findChild<QLineEdit*>("brinetonesFolder")
        ->setText(QString::fromStdString(libraryRoot.string() + "/"));
    board.show();
    QTest::qWait(500);
    sink->takeDurations();

    QSignalSpy stopped(&board.chain().wavOut(), &audio::WaveOutput::stopped);
    const std::uint64_t underflowsBefore = sink->underflows();
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    const auto began = bench::Clock::now();
    board.findChild<QPushButton*>("cmdS(0)")->click();
    while (stopped.isEmpty()) {
        stopped.wait(1000);
    }
    const double wall = std::chrono::duration<double>(bench::Clock::now() - began).count();
    const double cpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;

    // 256 frames at 48000 Hz gives a 5333 µs period, so the 20% goal means a p99 render time of at
    // most about 1067 µs.
    const double periodUs = 1e6 * sink->bufferFrames() / board.chain().wavOut().format().sampleRate;
    const auto durations = bench::summarise(sink->takeDurations());
    std::printf("played %.1f s with all three displays drawing (platform %s)\n", wall,
                qPrintable(QGuiApplication::platformName()));
    bench::print("render per buffer", durations, "us");
    std::printf("render p99 %.1f us = %.1f%% of the %.0f us buffer period (goal <= 20%%)\n",
                durations.p99, 100 * durations.p99 / periodUs, periodUs);
    std::printf("device underflows while playing: %llu (%llu before), decoder fell behind: %llu "
                "buffers\n",
                static_cast<unsigned long long>(sink->underflows() - underflowsBefore),
                static_cast<unsigned long long>(underflowsBefore),
                static_cast<unsigned long long>(board.chain().wavOut().sourceUnderruns()));
    std::printf("program CPU: %.2f s over %.1f s = %.1f%% of one core (goal <= 10%%)\n", cpu, wall,
                100 * cpu / wall);
    std::filesystem::remove_all(libraryRoot);

    // The floor: aplay playing the same file on the same device.
    const auto aplayBegan = bench::Clock::now();
    // Runs aplay as a child process. If the exec fails, the child exits with 127.
    const pid_t child = fork();
    if (child == 0) {
        execlp("aplay", "aplay", "-q", path, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const double aplayWall =
        std::chrono::duration<double>(bench::Clock::now() - aplayBegan).count();
    // RUSAGE_CHILDREN counts only children that have been waited for, so this read must come after
    // waitpid.
    const double aplayCpu = cpuSeconds(RUSAGE_CHILDREN);
    std::printf("aplay CPU: %.2f s over %.1f s = %.1f%% of one core\n", aplayCpu, aplayWall,
                100 * aplayCpu / aplayWall);
    // Compares the two CPU shares (CPU seconds per wall second), not the raw CPU seconds.
    std::printf("ratio program / aplay: %.1fx\n", (cpu / wall) / (aplayCpu / aplayWall));
    return 0;
}

// Plays the file through a bare chain with no window for the given number of seconds, keeping the
// event loop running with qWait. It then reports the process's peak resident size: Linux gives
// ru_maxrss in kilobytes, so dividing by 1024 gives MB.
int memory(const char* path, double seconds) {
    bool stopRequested = false;
    audio::PlaybackChain chain(std::make_unique<audio::PortAudioSink>(256), nullptr, stopRequested);
    if (!chain.load(path)) {
        std::fprintf(stderr, "cannot load %s\n", path);
        return 1;
    }
    chain.wavOut().start();
    QTest::qWait(static_cast<int>(seconds * 1000));
    chain.wavOut().stop();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory playing %s (%.0f MB) for %.0f s: %.1f MB\n",
                std::filesystem::path(path).filename().c_str(),
                std::filesystem::file_size(path) / 1e6, seconds, usage.ru_maxrss / 1024.0);
    return 0;
}

} // namespace

// "write" is handled before QApplication is created, so writing a test file needs no display.
// Unrecognised or short arguments print the usage hint and return 2.
int main(int argc, char* argv[]) {
    if (argc >= 4 && std::strcmp(argv[1], "write") == 0) {
        return writeRecording(argv[2], std::atof(argv[3]));
    }
    QApplication application(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "latency") == 0) {
        return latency(argv[2]);
    }
    if (argc >= 3 && std::strcmp(argv[1], "loop") == 0) {
        return loop(argv[2]);
    }
    if (argc >= 3 && std::strcmp(argv[1], "play") == 0) {
        return play(argv[2]);
    }
    if (argc >= 4 && std::strcmp(argv[1], "memory") == 0) {
        return memory(argv[2], std::atof(argv[3]));
    }
    std::fprintf(stderr, "usage: see the comment at the top of audio_bench.cpp\n");
    return 2;
}
