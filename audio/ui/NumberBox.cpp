#include "audio/ui/NumberBox.h"

#include <QProxyStyle>
#include <QStyleOptionSpinBox>

namespace audio::ui {
namespace {

// The styles give spin arrows a width meant for roomy boxes; here they get about a third of
// the box, and the number the rest.
class NarrowArrowsStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        if (control != CC_SpinBox) {
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
        const QRect box = option->rect;
        const int frame = 2;
        const int arrows = std::max(7, box.width() / 3);
        const int half = box.height() / 2;
        const int arrowsLeft = box.right() - frame - arrows + 1;
        switch (part) {
        case SC_SpinBoxUp:
            return {arrowsLeft, box.top() + frame, arrows, half - frame};
        case SC_SpinBoxDown:
            return {arrowsLeft, box.top() + half, arrows, box.height() - half - frame};
        case SC_SpinBoxEditField:
            return {box.left() + frame, box.top() + frame, arrowsLeft - box.left() - frame,
                    box.height() - 2 * frame};
        case SC_SpinBoxFrame:
            return box;
        default:
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }
};

} // namespace

NumberBox::NumberBox(int minimum, int maximum, int start, QWidget* parent) : QSpinBox(parent) {
    auto* style = new NarrowArrowsStyle;
    style->setParent(this);
    setStyle(style);
    setRange(minimum, maximum);
    setValue(start);
    setAlignment(Qt::AlignCenter);
    // Connected after the start value is set: only the user's changes are announced.
    connect(this, &QSpinBox::valueChanged, this, &NumberBox::changed);
}

} // namespace audio::ui
