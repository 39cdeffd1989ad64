/*
 * Runs the sound board with the large layout and no identity argument.
 */
#include "app/BoardLayout.h"
#include "app/ProgramMain.h"

int main(int argc, char* argv[]) {
    return app::runSoundBoard(argc, argv, app::largeLayout());
}
