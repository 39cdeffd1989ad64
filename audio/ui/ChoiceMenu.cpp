#include "audio/ui/ChoiceMenu.h"

#include <QActionGroup>
#include <QMenu>

namespace audio::ui {

void addChoiceMenu(QMenu& menu, const QString& title, const QList<std::pair<QString, int>>& choices,
                   int current, std::function<void(int)> choose) {
    QMenu* submenu = menu.addMenu(title);
    auto* group = new QActionGroup(submenu);
    group->setExclusive(true);
    for (const auto& [text, value] : choices) {
        QAction* action = submenu->addAction(text);
        action->setCheckable(true);
        action->setChecked(value == current);
        action->setData(value);
        group->addAction(action);
    }
    QObject::connect(
        group, &QActionGroup::triggered, submenu,
        [choose = std::move(choose)](QAction* action) { choose(action->data().toInt()); });
}

} // namespace audio::ui
