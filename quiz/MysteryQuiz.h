#pragma once

#include "quiz/QuizTimer.h"

#include <QObject>
#include <QPointer>
#include <string>

namespace quiz {

class MysteryAnswer;

// The timed part of the quiz: asks what the sound is, warns at half time, reveals the answer at
// the end of the wait and hides the answer window three seconds later. Choosing and playing the
// sound is the board's job; it calls ask() once the sound plays.
//
// The answer window is created the first time a step touches it and kept, shown or hidden,
// until the user closes it (the next step makes a fresh one) or closeAnswerWindow() is called.
class MysteryQuiz final : public QObject {
    Q_OBJECT

public:
    static constexpr int kStartInterval = 2500;
    static constexpr int kRevealedInterval = 3000;

    explicit MysteryQuiz(QObject* parent = nullptr);
    ~MysteryQuiz() override;

    // The wait time changed: the warning and the reveal each come half of it after the step
    // before. A phase already under way keeps its length.
    void setWaitTime(int seconds);

    // A sound has started for the quiz: puts the question up and starts the countdown afresh,
    // to reveal the category and file name of that sound. Whatever an earlier quiz still had to
    // do is dropped, so each sound gets its own full wait and no step of an earlier quiz can
    // hide or answer this one.
    void ask(int waitSeconds, const std::string& category, const std::string& fileName);

    // The main window is going: stop the quiz and take the answer window with it.
    void closeAnswerWindow();

    QuizTimer& MysteryTimer1() { return timer1_; }
    QuizTimer& MysteryTimer2() { return timer2_; }
    QuizTimer& MysteryTimer3() { return timer3_; }
    // The answer window if it exists at the moment.
    MysteryAnswer* answerWindow() const;

private:
    void warn();
    void reveal();
    void hide();
    MysteryAnswer& answer();
    void stopTimers();

    // What the quiz under way will reveal.
    QString category_;
    QString fileName_;
    QuizTimer timer1_;
    QuizTimer timer2_;
    QuizTimer timer3_;
    QPointer<MysteryAnswer> answer_;
};

} // namespace quiz
