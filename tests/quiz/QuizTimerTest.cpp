#include "quiz/QuizTimer.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using quiz::QuizTimer;

TEST(QuizTimer, FiresOnceEnabledAndOnlyThen) {
    QuizTimer timer("t", 20);
    QSignalSpy ticks(&timer, &QuizTimer::tick);
    QTest::qWait(60);
    EXPECT_EQ(ticks.count(), 0) << "disabled at the start";

    // Each tick handler in the quiz disables its own timer.
    QObject::connect(&timer, &QuizTimer::tick, [&] { timer.setEnabled(false); });
    timer.setEnabled(true);
    EXPECT_TRUE(timer.isCounting());
    ASSERT_TRUE(ticks.wait(2000));
    QTest::qWait(60);
    EXPECT_EQ(ticks.count(), 1);
    EXPECT_FALSE(timer.isEnabled());
}

TEST(QuizTimer, IntervalZeroNeverFires) {
    QuizTimer timer("t", 0);
    QSignalSpy ticks(&timer, &QuizTimer::tick);
    timer.setEnabled(true);
    QTest::qWait(100);
    EXPECT_EQ(ticks.count(), 0);
    EXPECT_TRUE(timer.isEnabled());
    EXPECT_FALSE(timer.isCounting());

    // A new interval revives a timer that was waiting for ever.
    timer.setInterval(20);
    EXPECT_TRUE(timer.isCounting());
    EXPECT_TRUE(ticks.wait(2000));
}

TEST(QuizTimer, ARunningCountKeepsItsLength) {
    QuizTimer timer("t", 60000);
    timer.setEnabled(true);
    QTest::qWait(30);
    const int left = timer.remainingTime();
    EXPECT_LT(left, 60000);

    timer.setEnabled(true); // already enabled: no restart
    EXPECT_LE(timer.remainingTime(), left);
    timer.setInterval(500); // for the next time it is enabled
    EXPECT_GT(timer.remainingTime(), 1000);
    timer.setInterval(0);
    EXPECT_TRUE(timer.isCounting());

    timer.setEnabled(false);
    EXPECT_FALSE(timer.isCounting());
    timer.setInterval(500);
    timer.setEnabled(true);
    EXPECT_LE(timer.remainingTime(), 500) << "enabling starts the new interval from then";
}
