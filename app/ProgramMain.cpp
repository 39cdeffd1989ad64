#include "app/ProgramMain.h"

#include "app/SoundBoard.h"
#include "app/SoundDevice.h"
#include "library/RandomSource.h"
#include "library/RealFileSystem.h"

#include <QApplication>
#include <QIcon>

#include <cstdlib>

namespace app {

int runSoundBoard(int argc, char* argv[], const BoardLayout& layout) {
    // Set here, before any other thread exists: the sound device is prepared on a thread of its
    // own, and changing the environment while another thread reads it is not safe.
    setenv("JACK_NO_START_SERVER", "1", 0);
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Pelorin Saltmere"));
    application.setWindowIcon(QIcon(QStringLiteral(":/image1.gif")));
    // The board is a tool window; the program ends when it is unloaded, not on a window count.
    application.setQuitOnLastWindowClosed(false);

    library::RealFileSystem fileSystem;
    library::SeededRandom random;
    SoundBoard board(layout,
                     SoundBoard::Services{fileSystem, random, nullptr, nullptr, prepareSoundDevice});
    QObject::connect(&board, &SoundBoard::unloaded, &application, &QApplication::quit,
                     Qt::QueuedConnection);
    board.show();
    return application.exec();
}

} // namespace app
