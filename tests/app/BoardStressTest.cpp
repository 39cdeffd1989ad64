#include "FastSink.h"
#include "RandomUser.h"
#include "ScriptedChooser.h"
#include "StressLibrary.h"
#include "TempFolder.h"

#include "app/BoardLayout.h"
#include "app/SoundBoard.h"
#include "library/RandomSource.h"
#include "library/RealFileSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

// Resident memory of this process, from the kernel's own count.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryIsOurs = false; // the sanitizer keeps freed memory back on purpose
#else
constexpr bool kMemoryIsOurs = true;
#endif

} // namespace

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
    if (kMemoryIsOurs) {
        EXPECT_LT(residentMegabytes() - settledMemory, 16.0) << "memory keeps growing";
    }

    // And the board still plays.
    board.findChild<QCheckBox*>("chkLoop")->setChecked(false);
    board.findChild<QPushButton*>("cmdS(0)")->click();
    EXPECT_TRUE(board.output().isPlaying());
    board.close();
}
