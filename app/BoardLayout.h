#pragma once

#include "audio/ui/Twips.h"

#include <optional>

namespace app {

using audio::ui::TwipPoint;
using audio::ui::TwipRect;
using audio::ui::TwipSize;
using audio::ui::toPixels;
using audio::ui::twipsToPixels;

// Where every control of the sound board sits, in twips. Positions of controls are inside the
// frame that covers the window; the frame's own position is in the window's client area.
// One table per build; the window code reads nothing else for its geometry.
struct BoardLayout {
    TwipSize clientArea;
    // The compact build opens shorter than designed: its outer height (title bar and borders
    // included) is set to this when the window loads.
    std::optional<int> outerHeightAtLoad;
    TwipRect frame;

    TwipRect spectrogram;
    TwipRect oscilloscope;
    TwipRect spectrum;
    TwipRect selectFile;
    TwipRect fileNameLabel;
    TwipRect fileName;
    TwipRect play;
    TwipRect stop;
    TwipRect loop;
    TwipRect answerWaitLabel;
    TwipRect answerWait;
    TwipRect secondsLabel;
    TwipRect mystery;
    TwipRect volume;
    TwipRect folderLabel;
    TwipRect folder;
    TwipRect picture;

    // Switch k (0 to 29) is switch number k + 1: row k mod 9, column k div 9.
    TwipPoint (*switchButtonAt)(int k);
    // The CLR button under column col (0 to 2); column 3 has none.
    TwipPoint (*clearButtonAt)(int col);

    static constexpr TwipSize kSwitchButtonSize{735, 615};
    static constexpr TwipSize kSwitchBoxSize{255, 255};
    // Each selection box sits this far right of and below its button's top-left corner.
    static constexpr TwipPoint kSwitchBoxOffset{720, 240};
    static constexpr TwipSize kClearButtonSize{495, 255};
    static constexpr int kRowPitch = 720;
    static constexpr int kRows = 9;
    static constexpr int kClearButtons = 3;

    TwipRect switchButton(int k) const {
        const TwipPoint at = switchButtonAt(k);
        return {at.x, at.y, kSwitchButtonSize.width, kSwitchButtonSize.height};
    }
    TwipRect switchBox(int k) const {
        const TwipPoint at = switchButtonAt(k);
        return {at.x + kSwitchBoxOffset.x, at.y + kSwitchBoxOffset.y, kSwitchBoxSize.width,
                kSwitchBoxSize.height};
    }
    TwipRect clearButton(int col) const {
        const TwipPoint at = clearButtonAt(col);
        return {at.x, at.y, kClearButtonSize.width, kClearButtonSize.height};
    }
};

const BoardLayout& compactLayout();
const BoardLayout& largeLayout();

} // namespace app
