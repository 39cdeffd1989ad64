#include "quiz/MysteryAnswer.h"

#include "desktop/WindowHints.h"
#include "quiz/AnswerLayout.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

namespace quiz {
namespace {

// The headline's font was chosen by name; where that face is missing, the desktop's own
// sans-serif stands in at the same size and weight.
QFont headlineFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(13.5);
    font.setBold(true);
    return font;
}

// The captions were measured for a narrower default font than most desktops use today. One that
// no longer fits before the text box it names moves left, so that it ends where the box begins,
// rather than disappearing under the box.
void fitBeforeBox(QLabel* caption, const QWidget* box) {
    const int needed = caption->sizeHint().width();
    if (caption->x() + needed > box->x()) {
        caption->setGeometry(std::max(0, box->x() - needed), caption->y(), needed,
                             caption->height());
    }
}

} // namespace

MysteryAnswer::MysteryAnswer() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("MysteryAnswer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());

    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    auto place = [dpi](QWidget* control, const char* name, const TwipRect& at) {
        control->setObjectName(QLatin1String(name));
        control->setGeometry(audio::ui::toPixels(at, dpi));
    };

    // setGeometry places the client area, not the frame, and marks the place as chosen by the
    // program, so the window manager leaves it there.
    setGeometry(audio::ui::toPixels(kAnswerLayout.window, dpi));

    mainText_ = new QLabel(this);
    place(mainText_, "mainText", kAnswerLayout.mainText);
    mainText_->setFont(headlineFont());
    mainText_->setWordWrap(true);
    mainText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    catName_ = new QLabel(tr("The catagory was: "), this);
    place(catName_, "catName", kAnswerLayout.catName);
    folderNm_ = new QLineEdit(this);
    place(folderNm_, "folderNm", kAnswerLayout.folderNm);
    folderNm_->setAccessibleName(tr("Category"));

    specificName_ = new QLabel(tr("The specific sound was:"), this);
    place(specificName_, "specificName", kAnswerLayout.specificName);
    fileNm_ = new QLineEdit(this);
    place(fileNm_, "fileNm", kAnswerLayout.fileNm);
    fileNm_->setAccessibleName(tr("Specific sound"));
    fitBeforeBox(catName_, folderNm_);
    fitBeforeBox(specificName_, fileNm_);

    // The two answers, top to bottom; the labels take no focus.
    setTabOrder(folderNm_, fileNm_);
}

void MysteryAnswer::showEvent(QShowEvent* event) {
    // Qt gives a window without a title the application's name as the title window managers
    // draw; this one's title bar stays empty. Qt has written its title by now, before the
    // window is mapped.
    if (!event->spontaneous()) {
        desktop::clearTitles(*this);
    }
    QWidget::showEvent(event);
}

void MysteryAnswer::setAnswerVisible(bool visible) {
    catName_->setVisible(visible);
    specificName_->setVisible(visible);
    folderNm_->setVisible(visible);
    fileNm_->setVisible(visible);
}

} // namespace quiz
