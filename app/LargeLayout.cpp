/*
 * Builds the large build's table once, on first call; with no load height, applyLoadSize returns
 * at once and the window keeps its designed client height.
 */
#include "app/BoardLayout.h"

namespace app {
namespace {

// Column 0 stands alone at the top right; columns 1 to 3 sit side by side below it.
TwipPoint switchButtonAt(int k) {
    const int row = k % BoardLayout::kRows;
    const int col = k / BoardLayout::kRows;
    // k = 3 gives (16320, 2280); k = 9, the first of column 1, gives (14520, 6840), below column
    // 0's last button, which ends at 6495.
    if (col == 0) {
        return {16320, 120 + BoardLayout::kRowPitch * row};
    }
    return {14520 + 1080 * (col - 1), 6840 + BoardLayout::kRowPitch * row};
}

// As in the compact table, each CLR sits 600 twips right of its column's buttons and just below
// its ninth row: 6600 under column 0, 13320 under columns 1 and 2.
TwipPoint clearButtonAt(int col) {
    if (col == 0) {
        return {16920, 6600};
    }
    return {15120 + 1080 * (col - 1), 13320};
}

} // namespace

const BoardLayout& largeLayout() {
    static const BoardLayout layout{
        .clientArea = {18240, 13965},
        .outerHeightAtLoad = std::nullopt,
        .frame = {-120, 120, 18255, 13575},
        .spectrogram = {120, 120, 13935, 9735},
        .oscilloscope = {120, 9960, 14055, 1515},
        .spectrum = {0, 11400, 14175, 1335},
        .selectFile = {14520, 480, 975, 375},
        .fileNameLabel = {14520, 960, 855, 255},
        .fileName = {14400, 1200, 1695, 285},
        .play = {14520, 1560, 975, 375},
        .stop = {14520, 2040, 975, 375},
        .loop = {14640, 2640, 855, 375},
        .answerWaitLabel = {14520, 3120, 1335, 255},
        .answerWait = {14760, 3360, 375, 315},
        .secondsLabel = {15360, 3360, 255, 255},
        .mystery = {14760, 3840, 855, 615},
        .volume = {14760, 4560, 900, 900},
        .folderLabel = {14520, 5520, 1335, 255},
        .folder = {14520, 5760, 1695, 285},
        .picture = {16920, 12000, 975, 1080},
        .switchButtonAt = switchButtonAt,
        .clearButtonAt = clearButtonAt,
    };
    return layout;
}

} // namespace app
