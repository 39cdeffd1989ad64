#pragma once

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

} // namespace audio::ui
