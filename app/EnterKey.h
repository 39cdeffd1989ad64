#pragma once

class QWidget;

namespace app {

// Lets Enter and the keypad's Enter press the window's push buttons as Space does: the focused
// button goes down while the key is held and is clicked when the key is let go, once however
// long it is held. Outside a dialog the buttons would otherwise ignore Enter.
void letEnterPressButtons(QWidget& window);

} // namespace app
