#pragma once

namespace app {
struct BoardLayout;

// Starts the program with the given window layout and runs it until the window closes.
int runSoundBoard(int argc, char* argv[], const BoardLayout& layout);

} // namespace app
