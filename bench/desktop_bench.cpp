// Benchmarks of what a person hears on a desktop sound server (PulseAudio, or PipeWire's pulse
// server), measured at the sink: a recording of the default sink's monitor, compared with paplay
// on the same server in the same run. Run by bench/run-desktop-benchmarks.sh, which starts the
// servers; PULSE_SERVER says which one.
//   startstop <trials>   press -> first sound and Stop -> silence, against paplay's start and a
//                        killed paplay's end
//   seam <passes>        samples missing or added where a looping recording joins itself
//   play <seconds>       CPU of the whole program playing with its displays drawing, against
//                        paplay playing the same file

#include "BenchStats.h"
#include "SinkRecorder.h"

#include "app/BoardLayout.h"
#include "app/SoundBoard.h"
#include "app/SoundDevice.h"
#include "library/RandomSource.h"
#include "library/RealFileSystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using bench::Clock;

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// A sine of `hz`, or with `ramp` a sawtooth that climbs once over the whole file, so that every
// join of a looping file shows as one downward step.
void writeWav(const fs::path& path, int rate, double seconds, double hz, float amplitude,
              bool ramp = false) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    const auto frames = static_cast<long>(seconds * rate);
    std::vector<float> data(static_cast<std::size_t>(frames) * 2);
    for (long f = 0; f < frames; ++f) {
        const float v = ramp ? amplitude * (2.0f * float(f) / float(frames) - 1.0f)
                             : amplitude * float(std::sin(2 * M_PI * hz * double(f) / rate));
        data[2 * f] = data[2 * f + 1] = v;
    }
    sf_writef_float(file, data.data(), frames);
    sf_close(file);
}

struct Board {
    explicit Board(const fs::path& root) {
        board = std::make_unique<app::SoundBoard>(
            app::compactLayout(), app::SoundBoard::Services{files, random, nullptr, nullptr, [] {
                                                                return app::prepareSoundDevice();
                                                            }});
        board->findChild<QLineEdit*>("brinetonesFolder")
            ->setText(QString::fromStdString(root.string() + "/"));
        board->show();
    }
    QPushButton* button(const char* name) { return board->findChild<QPushButton*>(name); }

    library::RealFileSystem files;
    library::SeededRandom random;
    std::unique_ptr<app::SoundBoard> board;
};

// The segment nearest to where an event was expected, if one starts (or ends) close enough.
std::optional<sink::Segment> nearest(const std::vector<sink::Segment>& segments, double at,
                                     bool byEnd, double tolerance) {
    std::optional<sink::Segment> best;
    double bestDistance = tolerance;
    for (const sink::Segment& s : segments) {
        const double d = std::abs(double(byEnd ? s.end : s.begin) - at);
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    return best;
}

// A library of one category in a fresh folder of the system's temporary folder.
fs::path freshLibrary(const char* name) {
    const fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir / "Switch_1");
    return dir;
}

int startStop(int trials) {
    const sink::SinkInfo sink = sink::defaultSink();
    if (sink.rate == 0) {
        std::fprintf(stderr, "no sound server answers\n");
        return 1;
    }
    const fs::path dir = freshLibrary("pelorin-bench-startstop");
    // paplay's sounds at the sink's own rate, so that they do not move the sink to another.
    writeWav(dir / "Switch_1" / "ours.wav", 48000, 1.5, 3000, 0.5f);
    writeWav(dir / "reference.wav", sink.rate, 0.15, 1000, 0.5f);
    writeWav(dir / "long.wav", sink.rate, 3.0, 2000, 0.5f);

    sink::SinkRecorder recorder((dir / "capture.raw").string(), sink.rate);
    Board board(dir);
    QTest::qWait(500); // the device is prepared
    if (!recorder.waitUntilRecording(1.0)) {
        std::fprintf(stderr, "the recorder does not record\n");
        return 1;
    }

    struct Trial {
        Clock::time_point reference, press, stop, paplayStart, kill;
    };
    std::vector<Trial> times;
    std::vector<double> handler;
    for (int i = 0; i < trials; ++i) {
        Trial t;
        t.reference = Clock::now();
        const pid_t reference = sink::spawn({"paplay", (dir / "reference.wav").string()});
        QTest::qWait(700);
        waitpid(reference, nullptr, 0);

        t.press = Clock::now();
        board.button("cmdS(0)")->click();
        handler.push_back(1000 * seconds(t.press, Clock::now()));
        QTest::qWait(400 + i % 7 * 3); // land at every phase of the server's cycle
        t.stop = Clock::now();
        board.button("cmdStopFile")->click();
        QTest::qWait(500);

        t.paplayStart = Clock::now();
        const pid_t paplay = sink::spawn({"paplay", (dir / "long.wav").string()});
        QTest::qWait(400 + i % 7 * 3);
        t.kill = Clock::now();
        kill(paplay, SIGKILL);
        waitpid(paplay, nullptr, 0);
        QTest::qWait(600);
        times.push_back(t);
    }
    const std::vector<float> capture = recorder.finish();
    const double rate = sink.rate;
    const auto segments = sink::findSegments(capture, 0.01f, std::size_t(rate * 0.05));

    // Positions in the recording are sink time; the first reference ties them to our clock.
    // The first trial's reference is the first sound as long as a reference; anything shorter
    // before it is the recorder starting.
    std::optional<sink::Segment> first;
    for (const sink::Segment& s : segments) {
        const double length = double(s.end - s.begin) / rate;
        if (length > 0.12 && length < 0.18) {
            first = s;
            break;
        }
    }
    if (!first) {
        std::fprintf(stderr, "nothing was recorded\n");
        return 1;
    }
    const Clock::time_point origin = times.front().reference;
    const double tolerance = 0.2 * rate;
    std::vector<double> startLate, stopLate, paplayStarts, stopSteps;
    // A click is a step between neighbouring samples larger than the tone's own steepest.
    const auto steepestStep = [&](std::size_t from, std::size_t to) {
        double steepest = 0;
        for (std::size_t i = std::max<std::size_t>(from, 1); i < to && i < capture.size(); ++i) {
            steepest = std::max(steepest, double(std::abs(capture[i] - capture[i - 1])));
        }
        return steepest;
    };
    for (const Trial& t : times) {
        auto expect = [&](Clock::time_point when) {
            return double(first->begin) + seconds(origin, when) * rate;
        };
        const auto ref = nearest(segments, expect(t.reference), false, tolerance);
        const auto ours = nearest(segments, expect(t.press), false, tolerance);
        const auto killed = nearest(segments, expect(t.kill), true, tolerance);
        if (!ref || !ours || !killed) {
            continue;
        }
        startLate.push_back(1000 * ((double(ours->begin) - double(ref->begin)) / rate -
                                    seconds(t.reference, t.press)));
        stopLate.push_back(
            1000 * ((double(ours->end) - double(killed->end)) / rate - seconds(t.kill, t.stop)));
        const std::size_t tail = std::size_t(0.02 * rate);
        const std::size_t middle = (ours->begin + ours->end) / 2;
        stopSteps.push_back(steepestStep(ours->end - tail, ours->end + tail) /
                            steepestStep(middle, middle + tail));

        paplayStarts.push_back(1000 * ((double(ref->begin) - double(first->begin)) / rate -
                                       seconds(origin, t.reference)));
        if (std::getenv("BENCH_VERBOSE")) {
            std::printf("trial: start %+.1f ms, stop %+.1f ms\n", startLate.back(),
                        stopLate.back());
        }
    }
    std::printf("sink %s at %d Hz, %zu of %d trials matched\n", sink.name.c_str(), sink.rate,
                startLate.size(), trials);
    bench::print("press -> sound, minus paplay start -> sound", bench::summarise(startLate), "ms");
    bench::print("Stop -> silence, minus paplay kill -> silence", bench::summarise(stopLate), "ms");
    bench::print("paplay start -> sound, from the first one", bench::summarise(paplayStarts), "ms");
    bench::print("the switch's handler", bench::summarise(handler), "ms");
    bench::print("steepest step around the stop / the tone's", bench::summarise(stopSteps), "x");
    std::printf("goals: press <= paplay + 10 ms; Stop <= killed paplay + 20 ms\n");
    fs::remove_all(dir);
    return 0;
}

int seam(int passes) {
    const sink::SinkInfo sink = sink::defaultSink();
    if (sink.rate == 0) {
        std::fprintf(stderr, "no sound server answers\n");
        return 1;
    }
    const fs::path dir = freshLibrary("pelorin-bench-seam");
    // A quarter second at the sink's own rate, so nothing is converted on the way.
    const double length = 0.25;
    writeWav(dir / "Switch_1" / "ramp.wav", sink.rate, length, 0, 0.5f, true);
    const auto passFrames = static_cast<long>(length * sink.rate);

    sink::SinkRecorder recorder((dir / "capture.raw").string(), sink.rate);
    Board board(dir);
    QTest::qWait(500);
    recorder.waitUntilRecording(1.0);
    board.board->findChild<QCheckBox*>("chkLoop")->setChecked(true);
    board.button("cmdS(0)")->click();
    QTest::qWait(int(1000 * length * (passes + 2)));
    board.button("cmdStopFile")->click();
    QTest::qWait(300);
    const std::vector<float> capture = recorder.finish();

    // Each pass starts at the bottom of the ramp, which no other sample of it reaches.
    const float bottom = -0.5f + 1e-5f;
    std::vector<long> joins;
    for (std::size_t i = 1; i < capture.size(); ++i) {
        if (capture[i] <= bottom && capture[i - 1] > bottom) {
            joins.push_back(long(i));
        }
    }
    std::vector<double> wrong;
    for (std::size_t j = 1; j < joins.size(); ++j) {
        wrong.push_back(double(std::labs(joins[j] - joins[j - 1] - passFrames)));
    }
    double total = 0;
    for (double w : wrong) {
        total += w;
    }
    std::printf("sink %s at %d Hz: %zu joins between passes of %ld frames\n", sink.name.c_str(),
                sink.rate, wrong.size(), passFrames);
    bench::print("frames missing or added at a join", bench::summarise(wrong), "frames");
    std::printf("in all: %.0f frames (goal 0)\n", total);
    fs::remove_all(dir);
    return 0;
}

double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int play(double length, bool large) {
    const fs::path dir = freshLibrary("pelorin-bench-play");
    writeWav(dir / "Switch_1" / "long.wav", 48000, length, 440, 0.3f);

    library::RealFileSystem files;
    library::SeededRandom random;
    app::SoundBoard board(large ? app::largeLayout() : app::compactLayout(),
                          app::SoundBoard::Services{files, random, nullptr, nullptr,
                                                    [] { return app::prepareSoundDevice(); }});
    board.findChild<QLineEdit*>("brinetonesFolder")
        ->setText(QString::fromStdString(dir.string() + "/"));
    board.show();
    QTest::qWait(1000);

    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    const auto began = Clock::now();
    board.findChild<QPushButton*>("cmdS(0)")->click();
    while (board.findChild<QPushButton*>("cmdStopFile")->isEnabled()) {
        QTest::qWait(100);
    }
    const double wall = seconds(began, Clock::now());
    const double cpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
    std::printf("%s build: played %.1f s with the displays drawing: %.2f s CPU = %.1f%% of a "
                "core (goal <= %d%%)\n",
                large ? "large" : "compact", wall, cpu, 100 * cpu / wall, large ? 5 : 4);

    const auto paplayBegan = Clock::now();
    const pid_t paplay = sink::spawn({"paplay", (dir / "Switch_1" / "long.wav").string()});
    waitpid(paplay, nullptr, 0);
    const double paplayWall = seconds(paplayBegan, Clock::now());
    const double paplayCpu = cpuSeconds(RUSAGE_CHILDREN);
    std::printf("paplay, same file: %.2f s CPU over %.1f s = %.1f%% of a core\n", paplayCpu,
                paplayWall, 100 * paplayCpu / paplayWall);
    fs::remove_all(dir);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "startstop") == 0) {
        return startStop(std::atoi(argv[2]));
    }
    if (argc >= 3 && std::strcmp(argv[1], "seam") == 0) {
        return seam(std::atoi(argv[2]));
    }
    if (argc >= 3 && std::strcmp(argv[1], "play") == 0) {
        return play(std::atof(argv[2]), argc >= 4 && std::strcmp(argv[3], "large") == 0);
    }
    std::fprintf(stderr, "usage: see the comment at the top of desktop_bench.cpp\n");
    return 2;
}
