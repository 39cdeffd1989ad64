#include "app/ProgramMain.h"

#include "app/SoundBoard.h"
#include "library/RealFileSystem.h"

#include <QApplication>

namespace app {

int runSoundBoard(int argc, char* argv[], const BoardLayout& layout) {
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Pelorin Saltmere"));
    // The board is a tool window; the program ends when it is unloaded, not on a window count.
    application.setQuitOnLastWindowClosed(false);

    library::RealFileSystem fileSystem;
    SoundBoard board(layout, SoundBoard::Services{fileSystem});
    QObject::connect(&board, &SoundBoard::unloaded, &application, &QApplication::quit,
                     Qt::QueuedConnection);
    board.show();
    return application.exec();
}

} // namespace app
