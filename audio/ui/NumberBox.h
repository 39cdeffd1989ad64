#pragma once

#include <QSpinBox>

namespace audio::ui {

// A small whole-number box with up and down arrows, sized for a cell barely wider than two
// digits: the arrows are narrowed so the number itself stays readable. Emits changed() after
// every change the user makes (typing, arrows, keys, wheel).
class NumberBox final : public QSpinBox {
    Q_OBJECT

public:
    NumberBox(int minimum, int maximum, int start, QWidget* parent = nullptr);

signals:
    void changed();
};

} // namespace audio::ui
