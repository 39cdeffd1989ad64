#include "app/ProgramMain.h"

#include "app/SoundBoard.h"
#include "app/SoundDevice.h"
#include "desktop/PlatformChoice.h"
#include "library/RandomSource.h"
#include "library/RealFileSystem.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <cstdlib>

namespace app {
namespace {

// Every size of the program's icon that is built in, so the window system can pick the one
// that fits its taskbar, switcher and title bar.
QIcon programIcon() {
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString& file : sizes.entryList(QDir::Files)) {
        icon.addFile(sizes.filePath(file));
    }
    return icon;
}

} // namespace

int runSoundBoard(int argc, char* argv[], const BoardLayout& layout,
                  const ProgramIdentity& identity) {
    // Set here, before any other thread exists: the sound device is prepared on a thread of its
    // own, and changing the environment while another thread reads it is not safe.
    setenv("JACK_NO_START_SERVER", "1", 0);
    desktop::choosePlatform();
    QApplication application(argc, argv);
    // The application name becomes the class of every window; the two programs' windows belong
    // to different menu entries, so each program has its own.
    application.setApplicationName(QString::fromUtf8(identity.name));
    application.setDesktopFileName(QString::fromUtf8(identity.desktopFileName));
    application.setWindowIcon(programIcon());
    // The program ends when the board is unloaded, which also takes the answer window away;
    // the answer window alone never keeps it running, nor does closing it end it.
    application.setQuitOnLastWindowClosed(false);

    library::RealFileSystem fileSystem;
    library::SeededRandom random;
    const audio::StreamIdentity stream{"Pelorin Saltmere", identity.desktopFileName,
                                       identity.iconName};
    SoundBoard board(layout, SoundBoard::Services{fileSystem, random, nullptr, nullptr,
                                                  [stream] { return prepareSoundDevice(stream); }});
    QObject::connect(&board, &SoundBoard::unloaded, &application, &QApplication::quit,
                     Qt::QueuedConnection);
    board.show();
    return application.exec();
}

} // namespace app
