// The floor for the start-up benchmark: the least a Qt Widgets program does before its window is
// on the screen. One plain window, nothing in it, shown straight away, with the same toolkit and
// the same platform plugin as the sound board, so what the board takes beyond this is its own.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("startup floor"));
    window.resize(1041, 500);
    window.show();
    return application.exec();
}
