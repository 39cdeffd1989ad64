#include "quiz/MysteryQuiz.h"

#include "quiz/MysteryAnswer.h"
#include "text/Utf8.h"

#include <QLabel>
#include <QLineEdit>

namespace quiz {
namespace {

// A name longer than its box reads from its first letter, where names differ most.
void showFromStart(QLineEdit* box, const QString& text) {
    box->setText(text);
    box->setCursorPosition(0);
}

} // namespace

MysteryQuiz::MysteryQuiz(QObject* parent)
    : QObject(parent), timer1_(QStringLiteral("MysteryTimer1"), kStartInterval),
      timer2_(QStringLiteral("MysteryTimer2"), kStartInterval),
      timer3_(QStringLiteral("MysteryTimer3"), kRevealedInterval) {
    connect(&timer1_, &QuizTimer::tick, this, &MysteryQuiz::warn);
    connect(&timer2_, &QuizTimer::tick, this, &MysteryQuiz::reveal);
    connect(&timer3_, &QuizTimer::tick, this, &MysteryQuiz::hide);
}

MysteryQuiz::~MysteryQuiz() {
    closeAnswerWindow();
}

void MysteryQuiz::setWaitTime(int seconds) {
    const int half = seconds * 1000 / 2;
    timer1_.setInterval(half);
    timer2_.setInterval(half);
}

void MysteryQuiz::ask(int waitSeconds, const std::string& category, const std::string& fileName) {
    stopTimers();
    category_ = text::toQString(category);
    fileName_ = text::toQString(fileName);
    timer1_.setEnabled(true);
    MysteryAnswer& window = answer();
    window.mainText()->setText(tr("You have %1 Seconds!  What sound is this?").arg(waitSeconds));
    window.setAnswerVisible(false);
    window.show();
}

void MysteryQuiz::warn() {
    answer().mainText()->setText(tr("Time is almost up!"));
    timer2_.setEnabled(true);
    timer1_.setEnabled(false);
}

void MysteryQuiz::reveal() {
    MysteryAnswer& window = answer();
    window.mainText()->setText(tr("Here is the answer."));
    window.setAnswerVisible(true);
    showFromStart(window.folderNm(), category_);
    showFromStart(window.fileNm(), fileName_);
    // A learner who clicked the board during the question would not see the answer behind it.
    // Raised once, not kept in front, and the keyboard stays where the learner left it.
    window.raise();
    timer3_.setEnabled(true);
    timer2_.setEnabled(false);
}

void MysteryQuiz::hide() {
    timer3_.setEnabled(false);
    answer().hide();
}

void MysteryQuiz::closeAnswerWindow() {
    stopTimers();
    if (answer_) {
        answer_->close(); // the window sees a close, as when the user closes it
        delete answer_;
    }
}

void MysteryQuiz::stopTimers() {
    timer1_.setEnabled(false);
    timer2_.setEnabled(false);
    timer3_.setEnabled(false);
}

MysteryAnswer* MysteryQuiz::answerWindow() const {
    return answer_;
}

MysteryAnswer& MysteryQuiz::answer() {
    if (!answer_) {
        answer_ = new MysteryAnswer;
    }
    return *answer_;
}

} // namespace quiz
