/*
 * Drives the real board through PortAudio for a minute with a seeded random user, checking after
 * each action, and again after a short random pause, that the buttons agree with what the output
 * is doing. Resident memory is sampled after the 200th action and must grow by less than 16 MB by
 * the end, checked only when kResidentMemoryIsOurs holds. The sink must still be a PortAudioSink
 * when the minute is over.
 */
#include "RandomUser.h"
#include "ResidentMemory.h"
#include "ScriptedChooser.h"
#include "StressLibrary.h"
#include "TempFolder.h"

#include "app/BoardLayout.h"
#include "app/SoundBoard.h"
#include "audio/PortAudioSink.h"
#include "library/RandomSource.h"
#include "library/RealFileSystem.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <random>

// A minute of a restless user at human-ish speed on the real window, through PortAudio into the
// paced device.
TEST(BoardStressOnDevice, AMinuteOfRandomActionsKeepsTheButtonsTruthful) {
    TempFolder library;
    const std::vector<std::string> files = writeStressLibrary(library);
    library::RealFileSystem fileSystem;
    library::SeededRandom random;
    ScriptedChooser chooser;
    app::SoundBoard board(
        app::compactLayout(),
        app::SoundBoard::Services{fileSystem, random, std::make_unique<audio::PortAudioSink>(),
                                  &chooser});
    // A null dynamic_cast means the sink is not a PortAudioSink, and the test stops here.
    ASSERT_NE(dynamic_cast<const audio::PortAudioSink*>(&board.chain().wavOut().sink()), nullptr)
        << "the device opened";
    board.findChild<QLineEdit*>("brinetonesFolder")->setText(QString::fromStdString(library.root()));
    board.show();

    RandomUser user(board, chooser, library.root(), files, 1213);
    // Pauses have their own fixed seed, apart from the user's seed 1213, so the sequence repeats
    // run to run.
    std::mt19937 pauses(7);
    QElapsedTimer clock;
    clock.start();
    double settledMemory = 0.0;
    int actions = 0;
    while (clock.elapsed() < 60000) {
        const std::string did = user.act();
        ASSERT_TRUE(user.buttonsAgreeWithOutput()) << "after action " << actions << ": " << did;
        // Up to 60 ms lets queued events and the output's signals run, so the second check catches
        // buttons that drift after an action.
        QTest::qWait(std::uniform_int_distribution<int>(0, 60)(pauses));
        ASSERT_TRUE(user.buttonsAgreeWithOutput()) << "after action " << actions << ": " << did
                                                   << ", a moment later";
        // The baseline is taken after 200 actions of warm-up; the ASSERT_GT below makes sure it
        // was taken.
        if (++actions == 200) {
            settledMemory = residentMegabytes();
        }
    }
    ASSERT_GT(actions, 200);
    if (kResidentMemoryIsOurs) {
        EXPECT_LT(residentMegabytes() - settledMemory, 16.0) << "memory keeps growing";
    }
    EXPECT_NE(dynamic_cast<const audio::PortAudioSink*>(&board.chain().wavOut().sink()), nullptr)
        << "the device kept working";
    board.close();
}
