/*
 * Builds the compact build's table once, on first call, and returns that same object afterwards;
 * switch and CLR positions come from two formulas, not from entries per control.
 */
#include "app/BoardLayout.h"

namespace app {
namespace {

// Columns are 1080 twips apart; k = 10 gives row 1, column 1, so (12120, 960), and column 3 holds
// only k 27 to 29.
TwipPoint switchButtonAt(int k) {
    const int row = k % BoardLayout::kRows;
    const int col = k / BoardLayout::kRows;
    return {11040 + 1080 * col, 240 + BoardLayout::kRowPitch * row};
}

// Each CLR sits 600 twips right of its column's buttons, below row 8, which ends at 6615.
TwipPoint clearButtonAt(int col) {
    return {11640 + 1080 * col, 6720};
}

} // namespace

const BoardLayout& compactLayout() {
    static const BoardLayout layout{
        .clientArea = {15615, 7785},
        .outerHeightAtLoad = 7500,
        .frame = {-120, 0, 15615, 7095},
        .spectrogram = {120, 240, 9255, 3615},
        .oscilloscope = {120, 3960, 9255, 1515},
        .spectrum = {0, 5640, 9255, 1335},
        .selectFile = {9480, 240, 975, 375},
        .fileNameLabel = {9480, 720, 855, 255},
        .fileName = {9360, 960, 1695, 285},
        .play = {9480, 1320, 975, 375},
        .stop = {9480, 1800, 975, 375},
        .loop = {9600, 2400, 855, 375},
        .answerWaitLabel = {9480, 2880, 1335, 255},
        .answerWait = {9720, 3120, 375, 315},
        .secondsLabel = {10200, 3120, 255, 255},
        .mystery = {9720, 3600, 855, 615},
        .volume = {9720, 4320, 900, 900},
        .folderLabel = {9480, 5280, 1335, 255},
        .folder = {9480, 5520, 1695, 285},
        .picture = {14520, 5400, 975, 1080},
        .switchButtonAt = switchButtonAt,
        .clearButtonAt = clearButtonAt,
    };
    return layout;
}

} // namespace app
