#include "app/ProgramMain.h"

#include "app/SoundBoard.h"
#include "audio/PortAudioSink.h"
#include "library/RandomSource.h"
#include "library/RealFileSystem.h"

#include <QApplication>
#include <QIcon>

namespace app {

int runSoundBoard(int argc, char* argv[], const BoardLayout& layout) {
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Pelorin Saltmere"));
    application.setWindowIcon(QIcon(QStringLiteral(":/image1.gif")));
    // The board is a tool window; the program ends when it is unloaded, not on a window count.
    application.setQuitOnLastWindowClosed(false);

    library::RealFileSystem fileSystem;
    library::SeededRandom random;
    SoundBoard board(
        layout, SoundBoard::Services{fileSystem, random, std::make_unique<audio::PortAudioSink>()});
    QObject::connect(&board, &SoundBoard::unloaded, &application, &QApplication::quit,
                     Qt::QueuedConnection);
    board.show();
    return application.exec();
}

} // namespace app
