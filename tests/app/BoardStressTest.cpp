#include "FastSink.h"
#include "RandomUser.h"
#include "ResidentMemory.h"
#include "ScriptedChooser.h"
#include "StressLibrary.h"
#include "TempFolder.h"

#include "app/BoardLayout.h"
#include "app/SoundBoard.h"
#include "library/RandomSource.h"
#include "library/RealFileSystem.h"

#include <gtest/gtest.h>

// Two thousand random actions as fast as the window takes them, on an output that plays about
// fifty times faster than real time so sounds end and loops come round in between.
TEST(BoardStress, TwoThousandActionsKeepTheButtonsTruthful) {
    TempFolder library;
    const std::vector<std::string> files = writeStressLibrary(library);
    library::RealFileSystem fileSystem;
    library::SeededRandom random;
    ScriptedChooser chooser;
    app::SoundBoard board(app::compactLayout(),
                          app::SoundBoard::Services{fileSystem, random,
                                                    std::make_unique<FastSink>(), &chooser});
    board.findChild<QLineEdit*>("brinetonesFolder")->setText(QString::fromStdString(library.root()));
    board.show();

    RandomUser user(board, chooser, library.root(), files, 20261213);
    double settledMemory = 0.0;
    for (int i = 0; i < 2000; ++i) {
        const std::string did = user.act();
        ASSERT_TRUE(user.buttonsAgreeWithOutput()) << "after action " << i << ": " << did;
        if (i == 500) {
            settledMemory = residentMegabytes();
        }
    }
    if (kResidentMemoryIsOurs) {
        EXPECT_LT(residentMegabytes() - settledMemory, 16.0) << "memory keeps growing";
    }

    // And the board still plays.
    board.findChild<QCheckBox*>("chkLoop")->setChecked(false);
    board.findChild<QPushButton*>("cmdS(0)")->click();
    EXPECT_TRUE(board.chain().wavOut().isPlaying());
    board.close();
}
