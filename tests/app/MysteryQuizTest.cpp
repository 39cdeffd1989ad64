/*
 * Tests the Mystery quiz as the board runs it: a press of Mystery plays a recording from the
 * ticked switches, and the answer window then steps from question to warning to answer to hidden,
 * each step brought by one of MysteryTimer1, 2 and 3. Most tests step the quiz by calling elapse()
 * on the timer that is enabled, so they need no real waiting; the last test lets the real timers
 * run. The fixture's helpers read the window's labels and the timers' enabled flags to name each
 * phase in a short string that the expectations compare.
 */
#include "BoardFixture.h"

#include "quiz/MysteryAnswer.h"
#include "quiz/MysteryQuiz.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>

#include <cmath>

class MysteryQuiz : public BoardFixture {
protected:
    quiz::MysteryQuiz& quiz() { return board->quiz(); }
    quiz::MysteryAnswer* answer() { return quiz().answerWindow(); }
    QPushButton* mystery() { return button("cmdMystery"); }
    QSpinBox* waitTime() { return board->findChild<QSpinBox*>("ansWait"); }

    std::string headline() { return answer()->mainText()->text().toStdString(); }
    // isVisibleTo(answer()) asks whether the folder label would show if the window did, so it
    // still tells whether the answer is revealed while the window is hidden.
    bool answerShown() { return answer()->folderNm()->isVisibleTo(answer()); }
    // Which timers are enabled, as "1", "2", "3", "" or more than one.
    std::string enabledTimers() {
        std::string on;
        if (quiz().MysteryTimer1().isEnabled())
            on += '1';
        if (quiz().MysteryTimer2().isEnabled())
            on += '2';
        if (quiz().MysteryTimer3().isEnabled())
            on += '3';
        return on;
    }

    // The one timer enabled.
    quiz::QuizTimer* runningTimer() {
        for (quiz::QuizTimer* t :
             {&quiz().MysteryTimer1(), &quiz().MysteryTimer2(), &quiz().MysteryTimer3()}) {
            if (t->isEnabled()) {
                return t;
            }
        }
        return nullptr;
    }

    // The answer window as the learner sees it: "hidden" (or not made yet), "question",
    // "warning", or "answer: <category>, <file name>".
    std::string shows() {
        if (answer() == nullptr || !answer()->isVisible()) {
            return "hidden";
        }
        const std::string h = headline();
        if (!answerShown()) {
            // rfind at position 0 tests for the prefix "You have ", since the number of seconds
            // varies; any other headline is returned as it is, so an unexpected text appears in
            // the failure.
            return h.rfind("You have ", 0) == 0 ? "question"
                   : h == "Time is almost up!"  ? "warning"
                                                : h;
        }
        // An answer under another headline is reported with that headline in place of "answer", so
        // it cannot pass as a normal reveal.
        return (h == "Here is the answer." ? "answer: " : h + ": ") +
               answer()->folderNm()->text().toStdString() + ", " +
               answer()->fileNm()->text().toStdString();
    }

    void addFrog() {
        // Frog.txt gives switch 4 the category Frog that the answer must show.
        library.touch("Switch_4/Frog.txt");
        addRecording(4, "croak.wav", 0.3, 0.1f);
    }
};

TEST_F(MysteryQuiz, RunsThroughItsPhasesOnTheTimerTicks) {
    addFrog();
    struct Phase {
        const char* step;
        std::string headline;
        bool windowShown;
        bool answerShown;
        std::string runningTimers;
        int nextInterval; // of the running timer
    };
    // Two wait times in a row on the same board, so the second run also checks that a new wait
    // time reaches the timers.
    for (int wait : {5, 3}) {
        waitTime()->setValue(wait);
        // Warning and reveal each come half the wait after the step before: 5 s gives 2500 ms, 3 s
        // gives 1500 ms.
        const int half = wait * 500;
        const std::string question =
            "You have " + std::to_string(wait) + " Seconds!  What sound is this?";
        const Phase phases[] = {
            {"asking", question, true, false, "1", half},
            {"warning", "Time is almost up!", true, false, "2", half},
            {"revealed", "Here is the answer.", true, true, "3", 3000},
            {"idle", "Here is the answer.", false, true, "", 0},
        };
        // timers[i] is the one expected to run in phase i; elapsing it moves the quiz to phase i +
        // 1.
        quiz::QuizTimer* const timers[] = {&quiz().MysteryTimer1(), &quiz().MysteryTimer2(),
                                           &quiz().MysteryTimer3()};

        mystery()->click();
        EXPECT_EQ(buttons(), 'P');
        EXPECT_EQ(fileNameBox()->text(), "") << "the quiz keeps its recording's name hidden";
        for (int i = 0; i < 4; ++i) {
            const Phase& p = phases[i];
            SCOPED_TRACE(testing::Message() << "wait " << wait << ", " << p.step);
            ASSERT_NE(answer(), nullptr);
            EXPECT_EQ(headline(), p.headline);
            EXPECT_EQ(answer()->isVisible(), p.windowShown);
            EXPECT_EQ(answerShown(), p.answerShown);
            EXPECT_EQ(enabledTimers(), p.runningTimers);
            // The idle phase has no timer left to elapse.
            if (i < 3) {
                EXPECT_EQ(timers[i]->interval(), p.nextInterval);
                EXPECT_TRUE(timers[i]->isCounting());
                timers[i]->elapse();
            }
        }
        EXPECT_EQ(answer()->folderNm()->text(), "Frog");
        EXPECT_EQ(answer()->fileNm()->text(), "croak.wav");
    }
}

TEST_F(MysteryQuiz, WaitTimeZeroStaysAtTheQuestion) {
    addFrog();
    waitTime()->setValue(0);
    mystery()->click();
    // 150 ms of event loop is time enough for a plain QTimer at 0 to have fired many times;
    // QuizTimer must stay enabled without counting.
    QTest::qWait(150);
    EXPECT_EQ(headline(), "You have 0 Seconds!  What sound is this?");
    EXPECT_TRUE(answer()->isVisible());
    EXPECT_EQ(enabledTimers(), "1");
    EXPECT_FALSE(quiz().MysteryTimer1().isCounting());
}

// What the answer window shows after each step when switches and further Mystery presses come
// in between, and which timer brings the next phase. Switch 3 is "Bell", 4 "Frog", 5 has no
// label, 6 is "Drum" and 7 "Gong"; the ticks decide which of them a press chooses.
TEST_F(MysteryQuiz, TheAnswerIsTheChosenRecordingsAndEveryPressStartsAfresh) {
    enum class Act {
        Mystery,
        PressBell,  // the switch of category "Bell", which the quiz never chooses
        Tick,       // the running timer's interval ends
        Wait,       // a little real time passes
        OnlyDrum,   // only switch 6 ticked
        OnlyEmpty,  // only a switch without recordings ticked
        OnlyBroken, // only switch 7 ticked, whose one recording cannot be played
    };
    struct Step {
        Act act;
        std::string shows; // see shows() below
        std::string timers;
    };
    const std::string answerFrog = "answer: Frog, croak.wav";
    const struct {
        const char* what;
        int ticked; // the one switch ticked at the start
        std::vector<Step> steps;
        const char* currentCategory; // at the end; the board still follows every scan
    } scenarios[] = {
        {"switches pressed during the question",
         4,
         {{Act::Mystery, "question", "1"},
          {Act::PressBell, "question", "1"},
          {Act::Tick, "warning", "2"},
          {Act::PressBell, "warning", "2"},
          {Act::Tick, answerFrog, "3"},
          {Act::Tick, "hidden", ""}},
         "Bell"},
        {"a folder without a label between labelled ones",
         5,
         {{Act::PressBell, "hidden", ""},
          {Act::Mystery, "question", "1"},
          {Act::Tick, "warning", "2"},
          {Act::Tick, "answer: Switch_5, white-noise_4.wav", "3"},
          {Act::Tick, "hidden", ""}},
         nullptr},
        {"a second press during the answer",
         4,
         {{Act::Mystery, "question", "1"},
          {Act::Tick, "warning", "2"},
          {Act::Tick, answerFrog, "3"},
          {Act::OnlyDrum, answerFrog, "3"},
          {Act::Mystery, "question", "1"},
          {Act::Tick, "warning", "2"},
          {Act::Tick, "answer: Drum, knock.wav", "3"},
          {Act::Tick, "hidden", ""}},
         "Drum"},
        {"a second press during the warning",
         4,
         {{Act::Mystery, "question", "1"},
          {Act::Tick, "warning", "2"},
          {Act::Mystery, "question", "1"},
          {Act::Tick, "warning", "2"},
          {Act::Tick, answerFrog, "3"},
          {Act::Tick, "hidden", ""}},
         "Frog"},
        {"a second press during the question",
         4,
         {{Act::Mystery, "question", "1"},
          {Act::Wait, "question", "1"},
          {Act::Mystery, "question", "1"},
          {Act::Tick, "warning", "2"},
          {Act::Tick, answerFrog, "3"},
          {Act::Tick, "hidden", ""}},
         "Frog"},
        {"a press that finds nothing during the answer",
         4,
         {{Act::Mystery, "question", "1"},
          {Act::Tick, "warning", "2"},
          {Act::Tick, answerFrog, "3"},
          {Act::OnlyEmpty, answerFrog, "3"},
          {Act::Mystery, answerFrog, "3"},
          {Act::Tick, "hidden", ""}},
         nullptr},
        {"a press whose recording cannot be played, during the question",
         4,
         {{Act::Mystery, "question", "1"},
          {Act::OnlyBroken, "question", "1"},
          {Act::Mystery, "question", "1"},
          {Act::Tick, "warning", "2"},
          {Act::Tick, answerFrog, "3"},
          {Act::Tick, "hidden", ""}},
         "Gong"},
    };

    library.touch("Switch_3/Bell.txt");
    addRecording(3, "ding.wav", 0.2, 0.1f);
    addFrog();
    // Switch 5 has no label text file, so its answer shows the folder name Switch_5 as the
    // category.
    addRecording(5, "white-noise_4.wav", 0.2, 0.1f);
    library.touch("Switch_6/Drum.txt");
    addRecording(6, "knock.wav", 0.2, 0.1f);
    library.touch("Switch_7/Gong.txt");
    library.touch("Switch_7/cracked.wav"); // empty: no sound in it
    // Boxes are numbered from 0 and switches from 1, so switch n is ticked through box n − 1 and
    // every other box is cleared.
    const auto tickOnly = [&](int switchNumber) {
        for (int k = 0; k < 30; ++k) {
            box(k)->setChecked(k == switchNumber - 1);
        }
    };

    for (const auto& scenario : scenarios) {
        SCOPED_TRACE(scenario.what);
        tickOnly(scenario.ticked);
        for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
            const Step& step = scenario.steps[i];
            SCOPED_TRACE(testing::Message() << "step " << i);
            switch (step.act) {
            case Act::Mystery:
                mystery()->click();
                break;
            case Act::PressBell:
                switchButton(2)->click();
                ASSERT_EQ(board->state().currentCategory, "Bell");
                break;
            case Act::Tick:
                // Each Tick elapses the one running timer, so the scenario fails at once if none
                // or several are enabled.
                ASSERT_EQ(enabledTimers().size(), 1u);
                runningTimer()->elapse();
                break;
            case Act::Wait:
                QTest::qWait(400);
                break;
            case Act::OnlyDrum:
                tickOnly(6);
                break;
            case Act::OnlyEmpty:
                tickOnly(1);
                break;
            case Act::OnlyBroken:
                tickOnly(7);
                break;
            }
            EXPECT_EQ(shows(), step.shows);
            EXPECT_EQ(enabledTimers(), step.timers);
            // After the 400 ms Wait step a count carried on from the first press would have at
            // most interval − 400 ms left; more than interval − 200 shows it restarted at this
            // press.
            if (step.act == Act::Mystery && step.timers == "1") {
                const quiz::QuizTimer& counting = quiz().MysteryTimer1();
                EXPECT_GT(counting.remainingTime(), counting.interval() - 200)
                    << "the question gets its whole wait, from this press";
            }
        }
        // A nullptr leaves the category unchecked for that scenario.
        if (scenario.currentCategory != nullptr) {
            EXPECT_EQ(board->state().currentCategory, scenario.currentCategory);
        }
        // Each scenario must end idle, since the next one runs on the same board and quiz.
        ASSERT_EQ(enabledTimers(), "") << "each scenario ends idle";
    }
}

TEST_F(MysteryQuiz, TheRevealRaisesTheAnswerOnceAndLeavesTheKeyboardOnTheBoard) {
    // Counts the answer window's changes of place in the stacking order.
    struct Raises : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            // Adds one per ZOrderChange; returning false lets each event go on to the window.
            count += event->type() == QEvent::ZOrderChange;
            return false;
        }
    } raises;
    addFrog();
    board->show();
    mystery()->click();
    answer()->installEventFilter(&raises);

    // The learner clicks the board during the question, which puts the board in front.
    board->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(board.get()));
    // Focus goes to a switch so the checks after the reveal can see it stayed there.
    switchButton(5)->setFocus();
    quiz().MysteryTimer1().elapse();
    EXPECT_EQ(raises.count, 0) << "the warning leaves the windows as they are";

    quiz().MysteryTimer2().elapse();
    EXPECT_EQ(raises.count, 1) << "the answer comes to the front";
    QTest::qWait(50); // a change of active window would arrive from the window system
    EXPECT_EQ(QApplication::activeWindow(), board.get()) << "without taking the keyboard";
    EXPECT_EQ(QApplication::focusWidget(), switchButton(5));

    quiz().MysteryTimer3().elapse();
    // The hide does not raise the window again.
    EXPECT_EQ(raises.count, 1);
}

TEST_F(MysteryQuiz, AnswerWindowClosedByHandComesBackAtItsPlace) {
    addFrog();
    mystery()->click();
    QPointer<quiz::MysteryAnswer> first = answer();
    const QRect placed = first->geometry();
    // Moving before the close lets the check below tell a window made from design values from one
    // that kept the moved place.
    first->move(first->pos() + QPoint(40, 30));
    first->close();
    // Waits for the QPointer to clear, that is for the closed window to be deleted.
    QTRY_VERIFY(first.isNull());

    // The steps still to come update a fresh window that nobody sees.
    quiz().MysteryTimer1().elapse();
    ASSERT_NE(answer(), nullptr);
    EXPECT_FALSE(answer()->isVisible());
    EXPECT_EQ(headline(), "Time is almost up!");

    // A new press shows the window again.
    mystery()->click();
    EXPECT_TRUE(answer()->isVisible());
    EXPECT_EQ(answer()->geometry(), placed) << "made again with the design values";
}

TEST_F(MysteryQuiz, ClosingTheBoardTakesTheAnswerWindowAlong) {
    addFrog();
    board->show();
    mystery()->click();
    QPointer<quiz::MysteryAnswer> window = answer();
    ASSERT_TRUE(window && window->isVisible());
    QSignalSpy unloaded(board.get(), &app::SoundBoard::unloaded);

    board->close();
    // Checked straight after close(), without waiting: the window is gone by the time the board's
    // close returns.
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_EQ(enabledTimers(), "") << "no step can bring the window back";
}

TEST_F(MysteryQuiz, NothingToPlaySilencesTheBoardAndLeavesTheWindowAlone) {
    addFrog();
    addRecording(1, "long.wav", 5.0, 0.2f);
    switchButton(0)->click();
    ASSERT_EQ(buttons(), 'P');
    for (int k = 0; k < 30; ++k) {
        // Boxes 0 and 3 are switches 1 and 4, the only ones given recordings here.
        box(k)->setChecked(k != 0 && k != 3); // only empty categories ticked
    }
    QSignalSpy starts(&output(), &audio::WaveOutput::started);

    mystery()->click();
    // No window is made and no timer runs when nothing can be chosen.
    EXPECT_EQ(answer(), nullptr);
    EXPECT_EQ(enabledTimers(), "");
    ASSERT_TRUE(waitForEnd()) << "the file name was replaced by nothing before any stop";
    EXPECT_EQ(buttons(), 'S');
    EXPECT_EQ(starts.count(), 0) << "nothing started";

    // Ticking switch 4 again gives the press croak.wav to play.
    box(3)->setChecked(true);
    mystery()->click();
    EXPECT_EQ(buttons(), 'P') << "the next press works";
    EXPECT_TRUE(answer()->isVisible());
}

TEST_F(MysteryQuiz, ReplacingAPlayingSoundStillPlaysTheQuizSoundWhole) {
    addRecording(1, "long.wav", 5.0, 0.2f);
    addRecording(2, "short.wav", 0.1, 0.5f);
    // With switch 1 unticked the quiz cannot choose long.wav, and short.wav's level of 0.5 tells
    // its samples apart from long.wav's 0.2.
    box(0)->setChecked(false);
    switchButton(0)->click();
    // 100 ms in, long.wav is still playing when Mystery replaces it.
    QTest::qWait(100);
    mystery()->click();
    ASSERT_TRUE(waitForEnd());

    // The longest stretch of the quiz recording is all of it.
    const std::vector<float> heard = sink->captured();
    std::size_t run = 0;
    std::size_t longest = 0;
    for (float s : heard) {
        // A run counts consecutive samples at 0.5; any other value, a fade or a gap included,
        // resets it to 0.
        run = std::abs(s - 0.5f) < 1e-4f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    // 0.1 s × 48000 × 2 channels = 9600 samples in one run: the quiz sound was heard whole and
    // without a break.
    EXPECT_EQ(longest, std::size_t(0.1 * 48000) * 2);
}

TEST_F(MysteryQuiz, RealTimersFromThePressToTheHide) {
    addFrog();
    // A wait of 1 s makes each half 500 ms, and the hide follows the reveal by 3000 ms.
    waitTime()->setValue(1);
    QElapsedTimer clock;
    mystery()->click();
    clock.start();
    QTRY_COMPARE_WITH_TIMEOUT(headline(), std::string("Time is almost up!"), 5000);
    const qint64 warned = clock.elapsed();
    QTRY_COMPARE_WITH_TIMEOUT(headline(), std::string("Here is the answer."), 5000);
    const qint64 revealed = clock.elapsed();
    EXPECT_TRUE(answer()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!answer()->isVisible(), 8000);
    const qint64 hidden = clock.elapsed();
    // Order only; how exactly the timers keep time is not this test's business.
    EXPECT_GE(warned, 450);
    EXPECT_GE(revealed - warned, 450);
    EXPECT_GE(hidden - revealed, 2950);
    EXPECT_EQ(enabledTimers(), "");
}
