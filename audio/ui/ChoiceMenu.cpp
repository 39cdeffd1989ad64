/*
 * Builds context-menu entries that report choices back through callbacks. addChoiceMenu creates a
 * submenu with an exclusive action group, each action storing its integer value as data.
 * addAxisAndScaleEntries uses it for the two frequency scales and adds a checkable toggle for the
 * scale.
 */
#include "audio/ui/ChoiceMenu.h"

#include <QActionGroup>
#include <QMenu>

namespace audio::ui {

void addChoiceMenu(QMenu& menu, const QString& title, const QList<std::pair<QString, int>>& choices,
                   int current, std::function<void(int)> choose) {
    QMenu* submenu = menu.addMenu(title);
    // Parented to the submenu, the group lives as long as the menu; exclusivity keeps at most one
    // entry checked.
    auto* group = new QActionGroup(submenu);
    group->setExclusive(true);
    for (const auto& [text, value] : choices) {
        QAction* action = submenu->addAction(text);
        action->setCheckable(true);
        action->setChecked(value == current);
        action->setData(value);
        group->addAction(action);
    }
    // The value comes back from the triggered action's data, so choices may carry any integers,
    // not only positions. Using the submenu as context drops the connection along with it.
    QObject::connect(
        group, &QActionGroup::triggered, submenu,
        [choose = std::move(choose)](QAction* action) { choose(action->data().toInt()); });
}

void addAxisAndScaleEntries(QMenu& menu, FrequencyScale axis,
                            std::function<void(FrequencyScale)> chooseAxis, bool scaleShown,
                            std::function<void(bool)> showScale) {
    addChoiceMenu(menu, QMenu::tr("Frequency &axis"),
                  {{QMenu::tr("&Linear"), static_cast<int>(FrequencyScale::Linear)},
                   {QMenu::tr("L&ogarithmic"), static_cast<int>(FrequencyScale::Logarithmic)}},
                  static_cast<int>(axis), [choose = std::move(chooseAxis)](int chosen) {
                      choose(static_cast<FrequencyScale>(chosen));
                  });
    QAction* scale = menu.addAction(QMenu::tr("&Scale"));
    scale->setCheckable(true);
    scale->setChecked(scaleShown);
    // toggled passes the new checked state, so showScale receives true when the scale is turned
    // on.
    QObject::connect(scale, &QAction::toggled, &menu, std::move(showScale));
}

} // namespace audio::ui
