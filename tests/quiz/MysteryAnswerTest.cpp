/*
 * Checks the answer window against its designed layout. It must be a top-level window with no
 * owner and no title, with its controls at the layout's twip rectangles converted to pixels.
 * Captions may shift left to fit their text. The headline font and the Tab order are checked too.
 * Hiding and showing must keep the window's position, and closing it must delete it.
 */
#include "quiz/AnswerLayout.h"
#include "quiz/MysteryAnswer.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QRect pixels(const audio::ui::TwipRect& r) {
    // Expected pixel rectangles follow the primary screen's logical DPI, so they are worked out at
    // run time rather than written in.
    return audio::ui::toPixels(r, QApplication::primaryScreen()->logicalDotsPerInch());
}

} // namespace

TEST(MysteryAnswer, LaidOutAsDesigned) {
    quiz::MysteryAnswer window;
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.parentWidget(), nullptr) << "no owner: not kept in front of the board";
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
    EXPECT_FALSE(flags & Qt::MSWindowsFixedSizeDialogHint);
    EXPECT_EQ(window.windowTitle(), "");
    EXPECT_EQ(window.geometry(), pixels(quiz::kAnswerLayout.window))
        << "the client area's corner and size";

    struct Expected {
        QWidget* control;
        const char* name;
        audio::ui::TwipRect at;
    };
    const quiz::AnswerLayout& at = quiz::kAnswerLayout;
    for (const Expected& e : {Expected{window.mainText(), "mainText", at.mainText},
                              Expected{window.folderNm(), "folderNm", at.folderNm},
                              Expected{window.fileNm(), "fileNm", at.fileNm}}) {
        EXPECT_EQ(e.control->objectName(), e.name);
        EXPECT_EQ(e.control->geometry(), pixels(e.at)) << e.name;
    }
    // A caption stays on its row and ends before its box, moved left if the font needs it.
    for (const Expected& e : {Expected{window.catName(), "catName", at.catName},
                              Expected{window.specificName(), "specificName", at.specificName}}) {
        const QRect designed = pixels(e.at);
        const QRect placed = e.control->geometry();
        EXPECT_EQ(e.control->objectName(), e.name);
        EXPECT_EQ(placed.y(), designed.y()) << e.name;
        EXPECT_EQ(placed.height(), designed.height()) << e.name;
        EXPECT_LE(placed.x(), designed.x()) << e.name;
        // Measured with the caption's size hint: a wider font may move the caption left, but its
        // text must never reach the folder-name box.
        EXPECT_LE(placed.x() + e.control->sizeHint().width(), pixels(at.folderNm).x()) << e.name;
    }
    EXPECT_EQ(window.catName()->text(), "The catagory was: ");
    EXPECT_EQ(window.specificName()->text(), "The specific sound was:");
    EXPECT_EQ(window.folderNm()->text(), "");
    EXPECT_EQ(window.fileNm()->text(), "");

    const QFont headline = window.mainText()->font();
    EXPECT_TRUE(headline.bold());
    EXPECT_DOUBLE_EQ(headline.pointSizeF(), 13.5);
    EXPECT_EQ(window.catName()->font(), window.font()) << "only the headline has a font of its own";

    QWidget* next = window.folderNm()->nextInFocusChain();
    // Widgets that take no focus, such as labels, are skipped, because Tab lands only on one that
    // can take it.
    while (next->focusPolicy() == Qt::NoFocus) {
        next = next->nextInFocusChain();
    }
    EXPECT_EQ(next, window.fileNm()) << "Tab goes from the category to the file name";
}

TEST(MysteryAnswer, HidingAndShowingDoesNotMoveIt) {
    quiz::MysteryAnswer window;
    window.show();
    const QRect placed = window.geometry();
    window.hide();
    window.show();
    EXPECT_EQ(window.geometry(), placed);
    EXPECT_EQ(placed.topLeft(), pixels(quiz::kAnswerLayout.window).topLeft());
}

TEST(MysteryAnswer, ClosingByHandDestroysIt) {
    QPointer<quiz::MysteryAnswer> window = new quiz::MysteryAnswer;
    window->show();
    window->close();
    // Deletion can come from the event loop after close() returns, so the guarded pointer is
    // polled until it turns null.
    QTRY_VERIFY(window.isNull());
}
