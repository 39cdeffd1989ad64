// The program on a real desktop sound server: a PulseAudio server of the test's own with two null
// sinks, at 44.1 and 48 kHz, whose monitors are recorded. What is checked is what reaches the
// sink, where a person hears it, and what the displays show of it.

#include "SinkRecorder.h"
#include "TempFolder.h"
#include "TestWav.h"

#include "app/BoardLayout.h"
#include "app/SoundBoard.h"
#include "app/SoundDevice.h"
#include "audio/WaveOutput.h"
#include "audio/ui/SpectrogramView.h"
#include "audio/ui/SpectrumView.h"
#include "library/RandomSource.h"
#include "library/RealFileSystem.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSinkRates[] = {44100, 48000};
constexpr int kNullSinkBlockMs = 2200;
const char* const kSinkNames[] = {"out44", "out48"};

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            out.append(buffer, n);
        }
        pclose(pipe);
    }
    return out;
}

// The server the test set-up started, and the way to stop and start it again.
struct Server {
    static std::string script() { return PELORIN_SOUND_SERVER_SCRIPT; }
    static std::string dir() { return PELORIN_SOUND_SERVER_DIR; }
    static void stop() { run(script() + " stop " + dir()); }
    static void start() { run(script() + " start pulse " + dir() + " out44:44100 out48:48000"); }
    static void useSink(const std::string& name) { run("pactl set-default-sink " + name); }
};

// The sound board with the program's own choice of device, on a library of the test's own.
class DesktopSound : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Before any thread of ours reads the environment: the program finds the server the way
        // a desktop program does, and so do pactl and the recorder.
        setenv("PULSE_SERVER", ("unix:" + Server::dir() + "/pulse/native").c_str(), 1);
    }

    void SetUp() override {
        if (run("pactl info 2>/dev/null").empty()) {
            Server::start(); // a test before this one stopped it and did not get to start it
        }
        Server::useSink(kSinkNames[0]);
    }

    void makeBoard() {
        board_ = std::make_unique<app::SoundBoard>(
            app::compactLayout(),
            app::SoundBoard::Services{files_, random_, nullptr, nullptr, [] {
                                          return app::prepareSoundDevice(
                                              {"Pelorin Saltmere tests", "pelorin.tests", ""});
                                      }});
        board_->findChild<QLineEdit*>("brinetonesFolder")
            ->setText(QString::fromStdString(library_.root()));
        board_->show();
    }

    // The board is on the server once its device has been prepared and taken over. A null sink
    // that nobody has asked for a short delay works in blocks of two seconds, and keeps the
    // block it is in when a stream asks for less: only after that is a new stream played at
    // once. (A sink in front of a real device takes the new delay at once.)
    bool onServer(int timeoutMs = 5000) {
        QElapsedTimer waited;
        waited.start();
        while (!output().onDevice() && waited.elapsed() < timeoutMs) {
            QTest::qWait(20);
        }
        QTest::qWait(kNullSinkBlockMs);
        return output().onDevice();
    }

    void addRecording(const std::string& name, int rate, double seconds,
                      const std::function<float(int)>& value) {
        library_.touch("Switch_1/Test.txt");
        ASSERT_TRUE(writeTestWav((library_.path() / "Switch_1" / name).string(), rate, 1,
                                 static_cast<int>(seconds * rate), value));
    }
    void addTone(double hz, float amplitude, double seconds = 3.0, int rate = 48000) {
        addRecording("tone.wav", rate, seconds, [=](int f) {
            return amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * f / rate));
        });
    }

    QPushButton* button(const char* name) { return board_->findChild<QPushButton*>(name); }
    audio::WaveOutput& output() { return board_->chain().wavOut(); }
    char buttons() {
        return button("cmdStopFile")->isEnabled() ? 'S'
               : button("cmdPlayFile")->isEnabled() ? 'P'
                                                    : '-';
    }

    TempFolder library_;
    TempFolder scratch_;
    library::RealFileSystem files_;
    library::SeededRandom random_;
    std::unique_ptr<app::SoundBoard> board_;
};

// The spectrogram row and the spectrum bar that are loudest in the newest picture.
struct Peaks {
    double spectrogramHz = 0;
    double spectrumLowHz = 0;
    double spectrumHighHz = 0;
};

Peaks loudestOnTheDisplays(app::SoundBoard& board) {
    Peaks peaks;
    const auto& spectrogram =
        board.findChild<audio::ui::SpectrogramView*>("SpectrogramWav")->picture();
    const int newest = spectrogram.size().width() - 1;
    float loudest = -1e9f;
    for (int y = 0; y < spectrogram.size().height(); ++y) {
        const auto reading = spectrogram.readingAt(QPoint(newest, y));
        if (reading && reading->levelDb && *reading->levelDb > loudest) {
            loudest = *reading->levelDb;
            peaks.spectrogramHz = reading->band.middleHz;
        }
    }
    const auto* spectrum = board.findChild<audio::ui::SpectrumView*>("SpectrumWav");
    loudest = -1e9f;
    const int bottom = spectrum->contentImage().height() - 1;
    for (int x = 0; x < spectrum->contentImage().width(); ++x) {
        const auto reading = spectrum->readingAt(QPoint(x, bottom));
        if (reading && reading->levelDb > loudest) {
            loudest = reading->levelDb;
            peaks.spectrumLowHz = reading->band.lowHz;
            peaks.spectrumHighHz = reading->band.highHz;
        }
    }
    return peaks;
}

TEST_F(DesktopSound, AToneShowsAtItsOwnFrequencyWhateverTheSinkRate) {
    // The displays analyse at their own rates; fed at a rate other than the device's, 8 kHz read
    // as 8.7 kHz on a 44.1 kHz sink.
    addTone(8000, 0.5f);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(kSinkNames[i]);
        Server::useSink(kSinkNames[i]);
        makeBoard();
        ASSERT_TRUE(onServer());
        EXPECT_EQ(output().format().sampleRate, kSinkRates[i]) << "the stream runs at the sink's rate";
        button("cmdS(0)")->click();
        QTest::qWait(700);
        const Peaks peaks = loudestOnTheDisplays(*board_);
        EXPECT_NEAR(peaks.spectrogramHz, 8000, 60);
        EXPECT_LE(peaks.spectrumLowHz, 8000);
        EXPECT_GE(peaks.spectrumHighHz, 8000);
        button("cmdStopFile")->click();
        board_.reset();
    }
}

// A sound recorded at the sink: where it starts and ends, in the recording's frames.
struct Heard {
    std::vector<float> samples;
    std::vector<sink::Segment> segments;
};

Heard record(sink::SinkRecorder& recorder, int rate) {
    Heard heard;
    heard.samples = recorder.finish();
    heard.segments = sink::findSegments(heard.samples, 0.01f, static_cast<std::size_t>(rate / 20));
    return heard;
}

TEST_F(DesktopSound, WhatReachesTheSinkIsTheSourceTimesTheGainAndStopsBehindAFade) {
    const int rate = kSinkRates[0];
    addTone(1000, 0.2f, 3.0, rate);
    makeBoard();
    ASSERT_TRUE(onServer());
    sink::SinkRecorder recorder(scratch_.file("capture.raw"), rate);
    ASSERT_TRUE(recorder.waitUntilRecording(0.5));
    // The wheel turned all the way up, as a person does with the End key: four times (+12 dB).
    QTest::keyClick(board_->findChild<QWidget*>("ctrlVolume"), Qt::Key_End);

    const auto pressed = Clock::now();
    button("cmdS(0)")->click();
    QTest::qWait(600);
    const auto stopped = Clock::now();
    button("cmdStopFile")->click();
    EXPECT_EQ(buttons(), 'P');
    QTest::qWait(500);
    const Heard heard = record(recorder, rate);

    ASSERT_EQ(heard.segments.size(), 1u) << "one sound, and nothing after it";
    const sink::Segment sound = heard.segments.front();
    // Its loudest in the middle is the recording's 0.2 at four times the gain.
    float peak = 0;
    for (std::size_t i = sound.begin + rate / 10; i < sound.begin + rate / 5; ++i) {
        peak = std::max(peak, std::abs(heard.samples[i]));
    }
    EXPECT_NEAR(peak, 0.2f * 4.0f, 0.005f);

    // It lasted as long as it was meant to, within what a start and a stop may each be late by;
    // sound queued ahead at the stop would have gone on for tens of milliseconds more.
    const double meant = std::chrono::duration<double>(stopped - pressed).count();
    const double lasted = static_cast<double>(sound.end - sound.begin) / rate;
    EXPECT_LT(lasted, meant + 0.025);
    EXPECT_GT(lasted, meant - 0.025);

    // It faded: no step between neighbouring samples steeper than the tone's own.
    const double toneStep = 2 * std::numbers::pi * 1000 / rate * 0.2 * 4.0;
    for (std::size_t i = sound.end - rate / 50; i < sound.end + rate / 50; ++i) {
        ASSERT_LT(std::abs(heard.samples[i] - heard.samples[i - 1]), toneStep * 1.2)
            << "a click " << (static_cast<double>(sound.end) - i) / rate * 1000
            << " ms before the end";
    }
}

TEST_F(DesktopSound, ALoopingRecordingJoinsItselfWithNothingLostOrAdded) {
    // A ramp over the whole recording: each pass begins at its bottom, which nothing else reaches.
    const int rate = kSinkRates[0];
    const int frames = rate / 4;
    addRecording("ramp.wav", rate, 0.25, [=](int f) { return 0.5f * (2.0f * f / frames - 1.0f); });
    makeBoard();
    ASSERT_TRUE(onServer());
    sink::SinkRecorder recorder(scratch_.file("capture.raw"), rate);
    ASSERT_TRUE(recorder.waitUntilRecording(0.5));
    board_->findChild<QCheckBox*>("chkLoop")->setChecked(true);
    button("cmdS(0)")->click();
    QTest::qWait(1400);
    EXPECT_EQ(buttons(), 'S');
    button("cmdStopFile")->click();
    QTest::qWait(300);
    const std::vector<float> heard = recorder.finish();

    std::vector<std::size_t> passStarts;
    for (std::size_t i = 1; i < heard.size(); ++i) {
        if (heard[i] <= -0.4999f && heard[i - 1] > -0.4999f) {
            passStarts.push_back(i);
        }
    }
    ASSERT_GE(passStarts.size(), 4u);
    for (std::size_t p = 1; p < passStarts.size(); ++p) {
        EXPECT_EQ(passStarts[p] - passStarts[p - 1], static_cast<std::size_t>(frames))
            << "between passes " << p << " and " << p + 1;
    }
}

TEST_F(DesktopSound, AServerThatGoesAndComesBackIsFoundAgainOnTheNextPress) {
    addTone(1000, 0.5f, 0.4);
    makeBoard();
    ASSERT_TRUE(onServer());

    Server::stop();
    QTest::qWait(300);
    // With the server gone the sound plays on the clock: silently, and the buttons tell the truth.
    button("cmdS(0)")->click();
    EXPECT_FALSE(output().onDevice());
    EXPECT_EQ(buttons(), 'S');
    QTRY_COMPARE_WITH_TIMEOUT(buttons(), 'P', 3000);

    Server::start();
    button("cmdS(0)")->click(); // the press in between may find it not yet back
    QTRY_COMPARE_WITH_TIMEOUT(buttons(), 'P', 3000);
    // The program looks for it again every second; then its new stream waits out the null
    // sink's first block.
    QTest::qWait(1000 + kNullSinkBlockMs);

    sink::SinkRecorder recorder(scratch_.file("capture.raw"), kSinkRates[0]);
    ASSERT_TRUE(recorder.waitUntilRecording(0.5));
    button("cmdS(0)")->click();
    EXPECT_TRUE(output().onDevice()) << "the next press is on the server again";
    QTest::qWait(700);
    const Heard heard = record(recorder, kSinkRates[0]);
    EXPECT_EQ(heard.segments.size(), 1u) << "and it is heard";
}

TEST_F(DesktopSound, IdleTheServerHasNoRunningStreamOfOurs) {
    addTone(1000, 0.5f, 0.3);
    makeBoard();
    ASSERT_TRUE(onServer());
    button("cmdS(0)")->click();
    QTRY_COMPARE_WITH_TIMEOUT(buttons(), 'P', 3000);
    const auto running = [] {
        const std::string streams = run("pactl list sink-inputs");
        return streams.find("Pelorin Saltmere tests") != std::string::npos &&
               streams.find("Corked: no") != std::string::npos;
    };
    EXPECT_TRUE(running()) << "just after the sound, the stream may still run";
    QTest::qWait(audio::WaveOutput::kRestAfterMs + 500);
    EXPECT_FALSE(running());

    // Rested, the next press is heard as before.
    sink::SinkRecorder recorder(scratch_.file("capture.raw"), kSinkRates[0]);
    ASSERT_TRUE(recorder.waitUntilRecording(0.5));
    button("cmdS(0)")->click();
    QTest::qWait(600);
    EXPECT_EQ(record(recorder, kSinkRates[0]).segments.size(), 1u);
}

} // namespace
