#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace quiz {

// The quiz's answer window: the question, and below it the category and the file name once
// they are revealed. It has no behaviour of its own; the quiz sets everything in it.
//
// A top-level window of its own (no owner, its own taskbar button, an ordinary sizable frame
// with an empty title), placed where the layout says when it is created. Closing it by hand
// destroys it.
class MysteryAnswer final : public QWidget {
    Q_OBJECT

public:
    MysteryAnswer();

    QLabel* mainText() const { return mainText_; }
    QLabel* catName() const { return catName_; }
    QLineEdit* folderNm() const { return folderNm_; }
    QLabel* specificName() const { return specificName_; }
    QLineEdit* fileNm() const { return fileNm_; }

    // The category and file name, with their captions.
    void setAnswerVisible(bool visible);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* mainText_;
    QLabel* catName_;
    QLineEdit* folderNm_;
    QLabel* specificName_;
    QLineEdit* fileNm_;
};

} // namespace quiz
