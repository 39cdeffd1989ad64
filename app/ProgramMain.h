#pragma once

namespace app {
struct BoardLayout;

// How the desktop tells the two programs apart.
struct ProgramIdentity {
    // The program's file name; also the class of its windows, which the desktop entry's
    // StartupWMClass names so that the windows are grouped under that entry.
    const char* name;
    // The desktop entry's id without ".desktop".
    const char* desktopFileName;
    // The name the program's icon is installed under.
    const char* iconName;
};

// Starts the program with the given window layout and runs it until the window closes.
int runSoundBoard(int argc, char* argv[], const BoardLayout& layout,
                  const ProgramIdentity& identity);

} // namespace app
