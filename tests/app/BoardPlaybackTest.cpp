/*
 * Drives the sound board through its own widgets, as a user would, and checks what Play and Stop
 * say through buttons(), whether the output plays and what the capture sink was handed. Counts are
 * of interleaved stereo samples, so a mono recording of s seconds at 48000 Hz gives s × 48000 × 2
 * non-silent samples; 0.5 s gives 48000. Tolerances are multiples of 256 × 2, the 256 given to the
 * sink. The last test builds its own board, whose device is prepared by a function the board runs
 * while the window is up.
 */
#include "BoardFixture.h"

#include "audio/VolumeStage.h"
#include "audio/ui/DisplaySplitter.h"
#include "audio/ui/OscilloscopeView.h"
#include "audio/ui/SpectrogramView.h"
#include "audio/ui/SpectrumView.h"

#include <QKeyEvent>

#include <algorithm>
#include <atomic>

namespace {

// Non-silent samples delivered from `from` on.
std::size_t loudSamples(const std::vector<float>& samples, std::size_t from = 0) {
    // Clamping `from` to the size keeps the start iterator valid when `from` lies past the end;
    // the count is then 0.
    return std::count_if(samples.begin() + std::min(from, samples.size()), samples.end(),
                         [](float s) { return s != 0.0f; });
}

} // namespace

class BoardPlayback : public BoardFixture {};

TEST_F(BoardPlayback, PlayAndStopFollowThePlaybackState) {
    addRecording(1, "long.wav", 5.0, 0.2f);
    addRecording(2, "short.wav", 0.1, 0.2f);
    EXPECT_EQ(buttons(), '-') << "nothing played yet";

    switchButton(0)->click();
    EXPECT_EQ(buttons(), 'P');
    EXPECT_TRUE(output().isPlaying());

    stop()->click();
    EXPECT_EQ(buttons(), 'S');
    EXPECT_FALSE(output().isPlaying());

    // Play after a Stop carries on with the same sound and clears the stop the user asked for.
    play()->click();
    EXPECT_EQ(buttons(), 'P') << "Play resumes";
    EXPECT_FALSE(board->state().stopRequested);

    switchButton(1)->click();
    EXPECT_EQ(buttons(), 'P') << "a switch replaces the sound that plays";
    // The 0.1 s recording ends well within waitForEnd's 3 s, and an end of the data leaves Play
    // enabled.
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(buttons(), 'S') << "the end of the data";
}

TEST_F(BoardPlayback, PlayAfterStopResumesAndAfterTheEndStartsAgain) {
    addRecording(1, "tone.wav", 0.5, 0.2f);
    switchButton(0)->click();
    // About 150 ms into the 0.5 s recording, so roughly a third has been heard when Play is
    // clicked.
    QTest::qWait(150);
    stop()->click();
    const std::size_t firstPart = loudSamples(sink->captured());
    play()->click();
    ASSERT_TRUE(waitForEnd());
    // Had Play restarted instead of resuming, the count would be about 48000 plus the part heard
    // before the stop; the 1024-sample tolerance allows two lots of 256 stereo frames around the
    // stop and the resume.
    EXPECT_NEAR(double(loudSamples(sink->captured())), 0.5 * 48000 * 2, 2 * 256 * 2)
        << "resumed where it stopped: the whole file was heard once, after " << firstPart;

    // Counting only from `before` leaves out the first playthrough, so the second must come to the
    // whole 48000 samples again.
    const std::size_t before = sink->captured().size();
    play()->click();
    ASSERT_TRUE(waitForEnd());
    EXPECT_NEAR(double(loudSamples(sink->captured(), before)), 0.5 * 48000 * 2, 256 * 2)
        << "after the end Play starts from the beginning";
}

TEST_F(BoardPlayback, LoopRestartsUntilStopped) {
    addRecording(1, "blip.wav", 0.05, 0.2f);
    loop()->setChecked(true);
    QSignalSpy started(&output(), &audio::WaveOutput::started);
    switchButton(0)->click();
    // At 0.05 s a pass, four starts take about 0.2 s.
    QTRY_VERIFY_WITH_TIMEOUT(started.count() >= 4, 3000);
    EXPECT_EQ(buttons(), 'P') << "the loop leaves the buttons alone";

    stop()->click();
    EXPECT_EQ(buttons(), 'S');
    // The 200 ms that follow are four lengths of the blip, so a loop that ignored the stop would
    // add starts.
    const int starts = started.count();
    QTest::qWait(200);
    EXPECT_EQ(started.count(), starts) << "a stop that was asked for does not loop";
    EXPECT_FALSE(output().isPlaying());
}

TEST_F(BoardPlayback, LoopedFileRestartsFromItsFirstSample) {
    // A ramp makes the first sample recognisable: each pass must begin with it, whole.
    library.touch("Switch_1/Ramp.txt");
    // Frame f reads 0.05 + f × 0.0001, so the 4800 frames climb from 0.05 to about 0.53 and a wrap
    // back to the start drops by about 0.48, far more than the 0.1 the pass detection looks for.
    const auto first = [](int f) { return 0.05f + f * 1e-4f; };
    ASSERT_TRUE(writeTestWav((library.path() / "Switch_1/ramp.wav").string(), 48000, 1, 4800,
                             first));
    loop()->setChecked(true);
    QSignalSpy started(&output(), &audio::WaveOutput::started);
    switchButton(0)->click();
    QTRY_VERIFY_WITH_TIMEOUT(started.count() >= 4, 3000);
    stop()->click();

    const auto delivered = sink->captured();
    // The stop fades the sound out; a pass that begins in the fade does not begin whole.
    std::size_t fadeBegins = delivered.size();
    // Trailing zeros are what the sink took after the fade ended; they are dropped first.
    while (fadeBegins > 0 && delivered[fadeBegins - 1] == 0.0f) {
        --fadeBegins;
    }
    // Then the fade itself is dropped: kFadeSeconds of frames at 48000 Hz, two samples each; the
    // min keeps the unsigned value from wrapping below zero.
    fadeBegins -= std::min(fadeBegins, std::size_t(2 * audio::WaveOutput::kFadeSeconds * 48000));
    int passes = 0;
    int afterSilence = 0;
    // Stepping by 2 reads one channel of the interleaved pairs; starting at 2 and stopping before
    // fadeBegins − 2 keeps both i − 2 and i + 2 in range.
    for (std::size_t i = 2; i + 2 < fadeBegins; i += 2) {
        // A pass begins after silence, or where the ramp drops from its top to its bottom; the
        // fade of the stop only slopes down.
        const bool fromSilence = delivered[i - 2] == 0.0f;
        const bool passBegins = fromSilence || delivered[i] < delivered[i - 2] - 0.1f;
        if (delivered[i] != 0.0f && passBegins) {
            ++passes;
            afterSilence += fromSilence ? 1 : 0;
            // Both the first and second frames of each pass must match the ramp's start, so a pass
            // that begins a few frames late fails.
            EXPECT_NEAR(delivered[i], first(0), 1e-4) << "pass " << passes;
            EXPECT_NEAR(delivered[i + 2], first(1), 1e-4) << "pass " << passes;
        }
    }
    EXPECT_GE(passes, 4);
    // Only one pass may follow silence; a gap between passes would count another.
    EXPECT_EQ(afterSilence, 1) << "passes follow each other without a gap";
}

TEST_F(BoardPlayback, NewSoundWhileALoopPlaysStopsItWithoutRestarting) {
    addRecording(1, "first.wav", 0.08, 0.1f);
    const std::string second = addRecording(2, "second.wav", 2.0, 0.3f);
    loop()->setChecked(true);
    QSignalSpy started(&output(), &audio::WaveOutput::started);
    QSignalSpy stopped(&output(), &audio::WaveOutput::stopped);
    switchButton(0)->click();
    QTRY_VERIFY_WITH_TIMEOUT(started.count() >= 2, 3000);

    // Counts are taken before the press, and the checks below run straight after the click with no
    // event loop in between.
    const int startsBefore = started.count();
    const int stopsBefore = stopped.count();
    switchButton(1)->click();
    EXPECT_EQ(buttons(), 'P');
    EXPECT_EQ(stopped.count(), stopsBefore + 1) << "the old sound's stop is handled at once";
    EXPECT_EQ(started.count(), startsBefore + 1) << "only the new sound starts";
    EXPECT_EQ(fileNameBox()->text(), "second.wav");
    // 200 ms is more than two lengths of first.wav, long enough for a loop that was kept to start
    // it again.
    QTest::qWait(200);
    EXPECT_EQ(started.count(), startsBefore + 1) << "nothing restarts later either";
    EXPECT_EQ(buttons(), 'P');
}

TEST_F(BoardPlayback, EmptyCategoryStopsTheSoundAndPlaysNothing) {
    addRecording(1, "tone.wav", 3.0, 0.2f);
    // Switch 2's folder holds only a text file, so its category has no recording to play.
    library.touch("Switch_2/Quiet.txt");
    switchButton(0)->click();
    ASSERT_EQ(buttons(), 'P');

    switchButton(1)->click();
    EXPECT_EQ(buttons(), 'S');
    EXPECT_FALSE(output().isPlaying());
    EXPECT_EQ(fileNameBox()->text(), "tone.wav") << "the box keeps its text";

    play()->click();
    EXPECT_EQ(buttons(), 'S') << "Play on an empty source starts nothing";
    EXPECT_FALSE(output().isPlaying());
}

TEST_F(BoardPlayback, SelectFile) {
    const std::string good = addRecording(5, "picked one.wav", 3.0, 0.2f);
    library.touch("notes.wav"); // empty: not a WAV at all
    addRecording(1, "tone.wav", 3.0, 0.2f);

    // Cancelled: nothing changes, not even the file name box.
    fileNameBox()->setText("untouched");
    // Before chooser.answer is set to true the chooser cancels; it must still have been offered
    // the library root as its starting folder.
    button("cmdSelectFile")->click();
    EXPECT_EQ(chooser.initialFolder, library.root());
    EXPECT_EQ(fileNameBox()->text(), "untouched");
    EXPECT_EQ(buttons(), '-');

    // Chosen while a switch's sound plays: that sound stops and the chosen one plays.
    switchButton(0)->click();
    chooser.answer = true;
    chooser.path = good;
    QSignalSpy started(&output(), &audio::WaveOutput::started);
    button("cmdSelectFile")->click();
    EXPECT_EQ(fileNameBox()->text(), "picked one.wav");
    EXPECT_EQ(buttons(), 'P');
    EXPECT_EQ(started.count(), 1);

    // A file that cannot be loaded: the old sound stops, nothing starts, the buttons say so.
    chooser.path = (library.path() / "notes.wav").string();
    // notes.wav is empty, so loading fails after the earlier sound was stopped; the started count
    // stays at the one from the previous choice.
    button("cmdSelectFile")->click();
    EXPECT_EQ(buttons(), 'S');
    EXPECT_FALSE(output().isPlaying());
    EXPECT_EQ(started.count(), 1);
}

TEST_F(BoardPlayback, VolumeWheelScalesWhatIsDelivered) {
    addRecording(1, "tone.wav", 0.1, 0.2f);
    QWidget* wheel = board->findChild<QWidget*>("ctrlVolume");
    // Home turns the wheel all the way down.
    QTest::keyClick(wheel, Qt::Key_Home);
    switchButton(0)->click();
    ASSERT_TRUE(waitForEnd());
    // At the bottom of the wheel every delivered sample is exactly zero, not merely quiet.
    EXPECT_EQ(loudSamples(sink->captured()), 0u);

    QTest::keyClick(wheel, Qt::Key_End);
    const std::size_t before = sink->captured().size();
    switchButton(0)->click();
    ASSERT_TRUE(waitForEnd());
    const auto delivered = sink->captured();
    // At the top a sample of 0.2 comes out scaled by the gain VolumeStage reports for level 32768;
    // the first non-zero sample after `before` is compared within 0.001.
    const float expected = 0.2f * audio::VolumeStage::gainForLevel(32768);
    const auto loud = std::find_if(delivered.begin() + before, delivered.end(),
                                   [](float s) { return s != 0.0f; });
    ASSERT_NE(loud, delivered.end());
    EXPECT_NEAR(*loud, expected, 1e-3);
}

TEST_F(BoardPlayback, DisplaysRunOnlyWhileSomethingPlays) {
    addRecording(1, "tone.wav", 0.3, 0.5f);
    const audio::ui::DisplaySplitter& displays = board->displays();
    auto* oscilloscope = board->findChild<audio::ui::OscilloscopeView*>("OscopeWav");
    EXPECT_FALSE(displays.isRunning()) << "no timer while nothing plays";
    EXPECT_FALSE(oscilloscope->isActive());

    switchButton(0)->click();
    EXPECT_TRUE(displays.isRunning());
    EXPECT_TRUE(oscilloscope->isActive());
    // 1000 / 60 is 16 in integer arithmetic, so the frame interval must be at least 16 ms.
    EXPECT_GE(audio::ui::DisplaySplitter::kFrameIntervalMs, 1000 / 60)
        << "at most 60 frames a second";
    ASSERT_TRUE(waitForEnd());
    // QTRY because the displays may stop a little after the output reports its end.
    QTRY_VERIFY_WITH_TIMEOUT(!displays.isRunning(), 1000);
    EXPECT_FALSE(oscilloscope->isActive()) << "inactive colours once nothing plays";
}

TEST_F(BoardPlayback, ANewSoundThawsFrozenDisplaysALoopDoesNot) {
    addRecording(1, "blip.wav", 0.05, 0.2f);
    const QList<audio::ui::LiveDisplay*> displays{
        board->findChild<audio::ui::SpectrogramView*>("SpectrogramWav"),
        board->findChild<audio::ui::OscilloscopeView*>("OscopeWav"),
        board->findChild<audio::ui::SpectrumView*>("SpectrumWav")};
    const auto freeze = [&] {
        for (audio::ui::LiveDisplay* display : displays) {
            display->setFrozen(true);
        }
    };
    const auto frozen = [&] {
        return std::all_of(displays.begin(), displays.end(),
                           [](const audio::ui::LiveDisplay* d) { return d->isFrozen(); });
    };
    const auto thawed = [&] {
        return std::none_of(displays.begin(), displays.end(),
                            [](const audio::ui::LiveDisplay* d) { return d->isFrozen(); });
    };

    loop()->setChecked(true);
    QSignalSpy started(&output(), &audio::WaveOutput::started);
    switchButton(0)->click();
    // Frozen right after the press, so every start counted below comes from the loop, not from a
    // new sound.
    freeze();
    QTRY_VERIFY_WITH_TIMEOUT(started.count() >= 3, 3000);
    EXPECT_TRUE(frozen()) << "the sound going round again is still the same sound";

    // Pressing the same switch again counts as a new sound even with only blip.wav to choose.
    switchButton(0)->click();
    EXPECT_TRUE(thawed()) << "a switch press";

    freeze();
    button("cmdMystery")->click();
    EXPECT_TRUE(thawed()) << "Mystery";

    stop()->click();
    freeze();
    EXPECT_TRUE(frozen()) << "stopping holds the picture as it is";
    play()->click();
    EXPECT_TRUE(thawed()) << "Play";
    stop()->click();
}

TEST(BoardDevice, TheFirstPressWaitsForTheDeviceBeingPrepared) {
    TempFolder library;
    std::filesystem::create_directories(library.path() / "Switch_1");
    ASSERT_TRUE(writeTestWav((library.path() / "Switch_1/a.wav").string(), 44100, 1, 4410,
                             [](int) { return 0.25f; }));
    library::RealFileSystem fileSystem;
    library::SeededRandom random;
    // Atomic because the test thread reads it while the preparing thread may still be writing it.
    std::atomic<CaptureSink*> device = nullptr; // written by the preparing thread
    app::SoundBoard board(
        app::compactLayout(),
        app::SoundBoard::Services{
            fileSystem, random, nullptr, nullptr, [&] {
                // The delay makes preparation slow enough to tell a window that waited from one
                // that did not.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                auto sink = std::make_unique<CaptureSink>(audio::OutputFormat{44100, 2}, 256);
                device = sink.get();
                return sink;
            }});
    board.findChild<QLineEdit*>("brinetonesFolder")
        ->setText(QString::fromStdString(library.root()));
    board.show(); // the device is prepared from here on, while the window is up
    EXPECT_EQ(device, nullptr) << "the window did not wait";

    board.findChild<QPushButton*>("cmdS(0)")->click();
    ASSERT_NE(device, nullptr) << "the press waited";
    EXPECT_EQ(&board.chain().wavOut().sink(), device.load());
    // The output takes its rate from the device, 44100 here, not the fixture's 48000.
    EXPECT_EQ(board.chain().wavOut().format().sampleRate, 44100);
    QSignalSpy stopped(&board.chain().wavOut(), &audio::WaveOutput::stopped);
    ASSERT_TRUE(stopped.wait(3000));
    // 4410 frames of a mono file at 0.25 come out as 4410 × 2 = 8820 non-silent samples.
    EXPECT_EQ(loudSamples(device.load()->captured()), 4410u * 2) << "all of it, through the device";
}
