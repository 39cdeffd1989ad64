/*
 * Exercises two input controls with simulated input. NumberBox must clamp to its range and emit
 * changed only when a user's key press alters the value. WaveOpenDialog must show a file dialog
 * with the expected title, wave filter and start folder; a zero-delay timer reads those while the
 * dialog is modal and then cancels it.
 */
#include "audio/ui/NumberBox.h"
#include "audio/ui/WaveOpenDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(NumberBox, WholeNumbersInRangeAnnouncedOnUserChanges) {
    audio::ui::NumberBox box(0, 10, 5);
    QSignalSpy changed(&box, &audio::ui::NumberBox::changed);
    EXPECT_EQ(box.value(), 5);
    EXPECT_EQ(changed.count(), 0) << "the start value is not a change";

    QTest::keyClick(&box, Qt::Key_Up);
    EXPECT_EQ(box.value(), 6);
    EXPECT_EQ(changed.count(), 1);

    QTest::keyClick(&box, Qt::Key_PageUp);
    QTest::keyClick(&box, Qt::Key_Up);
    EXPECT_EQ(box.value(), 10) << "no further than 10";
    box.selectAll();
    QTest::keyClicks(&box, "0");
    EXPECT_EQ(box.value(), 0);
    // The count of 3 covers 5→6, PageUp to the cap of 10, and the typed 0; the Up pressed at 10
    // changed nothing and was not announced.
    EXPECT_EQ(changed.count(), 3);
}

TEST(WaveOpenDialog, AsksForWaveFilesFromTheInitialFolder) {
    audio::ui::WaveOpenDialog dialog(nullptr);
    dialog.setInitialFolder(QDir::tempPath().toStdString());
    QString title;
    QStringList filters;
    QString folder;
    // Look at the dialog while it runs, then cancel it as a user would.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        title = shown->windowTitle();
        filters = shown->nameFilters();
        folder = shown->directory().absolutePath();
        shown->reject();
    });
    // The timer fires inside run()'s modal loop, and after reject() run returns false.
    EXPECT_FALSE(dialog.run());
    EXPECT_EQ(title, "Open Wave File");
    EXPECT_EQ(filters, QStringList{"Wave-Files(*.wav)"});
    EXPECT_EQ(folder, QDir(QDir::tempPath()).absolutePath());
}
