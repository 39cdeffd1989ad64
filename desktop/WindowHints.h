#pragma once

class QWidget;

namespace desktop {

// Window manager hints that Qt's widgets have no setting for. Both act on the window's native
// X11 window and do nothing on any other platform (the offscreen one of the tests included).

// Asks the window manager to give the window no taskbar entry. The window manager reads this
// hint when the window is mapped, so call it after the native window exists and before each
// time the window is shown (the show event comes early enough). Qt keeps the hint when it
// writes the window's other states on showing it.
void askForNoTaskbarEntry(QWidget& window);

// Makes both titles a window manager may draw, the ICCCM one and the EWMH one, empty. Qt puts
// the application's name in the EWMH title of a window whose title is empty; call this after Qt
// has written the title, before the window is shown.
void clearTitles(QWidget& window);

} // namespace desktop
