#include "audio/ui/NumberBox.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>
#include <cmath>

namespace audio::ui {
namespace {

// The frame's width on each side of the field and the arrows.
constexpr int kFrame = 2;
// Narrower arrows are hard to hit with the mouse.
constexpr int kMinArrows = 6;
// The number is made no smaller than this to fit.
constexpr double kSmallestPoints = 6.0;

// The styles give spin arrows a width meant for roomy boxes; here they get about a quarter of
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
        const int arrows = std::max(kMinArrows, box.width() / 4);
        const int half = box.height() / 2;
        const int arrowsLeft = box.right() - kFrame - arrows + 1;
        switch (part) {
        case SC_SpinBoxUp:
            return {arrowsLeft, box.top() + kFrame, arrows, half - kFrame};
        case SC_SpinBoxDown:
            return {arrowsLeft, box.top() + half, arrows, box.height() - half - kFrame};
        case SC_SpinBoxEditField:
            return {box.left() + kFrame, box.top() + kFrame, arrowsLeft - box.left() - kFrame,
                    box.height() - 2 * kFrame};
        case SC_SpinBoxFrame:
            return box;
        default:
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }
};

// A line edit keeps two pixels clear on each side of its text, inside the text margins; the
// field already sits inside the box's frame, so these cancel them.
constexpr int kLineEditPadding = 2;

// Beyond its text, a line edit needs a pixel for the cursor before it stops scrolling.
constexpr int kCursorRoom = 1;

} // namespace

NumberBox::NumberBox(int minimum, int maximum, int start, QWidget* parent) : QSpinBox(parent) {
    auto* style = new NarrowArrowsStyle;
    style->setParent(this);
    setStyle(style);
    setRange(minimum, maximum);
    setValue(start);
    setAlignment(Qt::AlignCenter);
    lineEdit()->setTextMargins(-kLineEditPadding, 0, -kLineEditPadding, 0);
    // Connected after the start value is set: only the user's changes are announced.
    connect(this, &QSpinBox::valueChanged, this, &NumberBox::changed);
}

int NumberBox::numberFieldWidth() const {
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()
        ->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, this)
        .width();
}

void NumberBox::resizeEvent(QResizeEvent* event) {
    QSpinBox::resizeEvent(event);
    fitFontToWidestValue();
}

void NumberBox::fitFontToWidestValue() {
    const QStringList values{textFromValue(minimum()), textFromValue(maximum())};
    const int room = numberFieldWidth() - kCursorRoom;
    setFont(QFont()); // back to the inherited font, in case the box has grown
    QFont font = this->font();
    for (;;) {
        const QFontMetricsF metrics(font);
        double widest = 0.0;
        for (const QString& text : values) {
            widest = std::max(widest, metrics.horizontalAdvance(text));
        }
        if (std::ceil(widest) <= room || font.pointSizeF() <= kSmallestPoints) {
            break;
        }
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    if (font != this->font()) {
        setFont(font);
    }
}

} // namespace audio::ui
