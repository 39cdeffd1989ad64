#pragma once

#include "audio/ui/Twips.h"

namespace quiz {

using audio::ui::TwipRect;

// Where the answer window and its controls sit, in twips. Control positions are inside the
// window's client area; the window's own position is that of its client area on the screen.
struct AnswerLayout {
    TwipRect window;
    TwipRect mainText;
    TwipRect catName;
    TwipRect folderNm;
    TwipRect specificName;
    TwipRect fileNm;
};

inline constexpr AnswerLayout kAnswerLayout{
    .window = {5055, 345, 4680, 1800},
    .mainText = {360, 120, 4095, 1095},
    .catName = {840, 960, 1575, 255},
    .folderNm = {2280, 960, 1455, 285},
    .specificName = {480, 1320, 1815, 255},
    .fileNm = {2280, 1320, 1455, 285},
};

} // namespace quiz
