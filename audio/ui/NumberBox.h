#pragma once

#include <QSpinBox>

namespace audio::ui {

// A small whole-number box with up and down arrows, sized for a cell barely wider than two
// digits. Its widest value always shows whole: the arrows are narrowed, the number uses all of
// the field beside them, and where even that is too narrow for the font, the number is set a
// little smaller. Emits changed() after every change the user makes (typing, arrows, keys,
// wheel).
class NumberBox final : public QSpinBox {
    Q_OBJECT

public:
    NumberBox(int minimum, int maximum, int start, QWidget* parent = nullptr);

    // The width the number has to itself: the field beside the arrows.
    int numberFieldWidth() const;

signals:
    void changed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitFontToWidestValue();
};

} // namespace audio::ui
