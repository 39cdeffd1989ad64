#pragma once

#include "audio/ui/FrequencyAxis.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QMenu;

namespace audio::ui {

// Adds a submenu of mutually exclusive choices, the current one checked. `choose` runs with the
// value of the entry picked.
void addChoiceMenu(QMenu& menu, const QString& title, const QList<std::pair<QString, int>>& choices,
                   int current, std::function<void(int)> choose);

// The entries the spectrogram and the spectrum share: the frequency axis, linear or logarithmic,
// and whether the scale shows.
void addAxisAndScaleEntries(QMenu& menu, FrequencyScale axis,
                            std::function<void(FrequencyScale)> chooseAxis, bool scaleShown,
                            std::function<void(bool)> showScale);

} // namespace audio::ui
