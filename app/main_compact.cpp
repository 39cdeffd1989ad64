/*
 * Runs the sound board with the compact layout and three identity values.
 */
#include "app/BoardLayout.h"
#include "app/ProgramMain.h"

int main(int argc, char* argv[]) {
    return app::runSoundBoard(argc, argv, app::compactLayout(),
                              {PELORIN_PROGRAM_NAME, PELORIN_DESKTOP_ID, PELORIN_ICON_NAME});
}
