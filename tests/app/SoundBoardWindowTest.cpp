#include "MemoryFileSystem.h"
#include "QtPrinters.h"

#include "app/BoardLayout.h"
#include "app/SoundBoard.h"
#include "library/CategoryLabels.h"
#include "library/RandomSource.h"
#include "quiz/MysteryAnswer.h"
#include "quiz/MysteryQuiz.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Whether a text box shows its text from the first letter: the start of the box looks just as
// it does holding only the first three letters, which fit.
bool showsFromFirstLetter(QLineEdit* box) {
    const QString text = box->text();
    const int cursor = box->cursorPosition();
    const QImage shown = box->grab().toImage();
    box->setText(text.left(3));
    box->setCursorPosition(3);
    const qreal scale = shown.devicePixelRatio();
    const int upTo = int(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() * scale);
    const QImage start = box->grab().toImage();
    box->setText(text);
    box->setCursorPosition(cursor);
    return upTo > 0 &&
           shown.copy(0, 0, upTo, shown.height()) == start.copy(0, 0, upTo, start.height());
}

// The columns of dark ink in a part of an image, first and last; {-1, -1} when there are none.
std::pair<int, int> inkColumns(const QImage& image, const QRect& part) {
    std::pair<int, int> ink{-1, -1};
    for (int x = part.left(); x <= part.right(); ++x) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 100) {
                ink = {ink.first < 0 ? x : ink.first, x};
                break;
            }
        }
    }
    return ink;
}

// Whether a number box shows its number whole: the ink of its text in the number's field is as
// wide as the text drawn freely in the same font, and stays clear of the field's edges.
bool showsWholeNumber(QSpinBox* box) {
    const QImage shown = box->grab().toImage();
    const qreal scale = shown.devicePixelRatio();
    const QRect field = box->findChild<QLineEdit*>()->geometry();
    const QRect fieldPixels(int(field.x() * scale), int(field.y() * scale),
                            int(field.width() * scale), int(field.height() * scale));
    const auto [first, last] = inkColumns(shown, fieldPixels);

    const QString text = box->text();
    QImage free(QFontMetrics(box->font()).boundingRect(text).size() * scale * 2 + QSize(8, 8),
                QImage::Format_RGB32);
    free.setDevicePixelRatio(scale);
    free.fill(Qt::white);
    QPainter painter(&free);
    painter.setFont(box->font());
    painter.setPen(Qt::black);
    painter.drawText(QPointF(2, QFontMetrics(box->font()).ascent() + 2), text);
    painter.end();
    const auto [freeFirst, freeLast] = inkColumns(free, free.rect());

    return first > fieldPixels.left() && last < fieldPixels.right() &&
           std::abs((last - first) - (freeLast - freeFirst)) <= 1;
}

struct Build {
    const char* name;
    const app::BoardLayout& (*layout)();
};

class SoundBoardWindow : public testing::TestWithParam<Build> {
protected:
    SoundBoardWindow()
        : board(GetParam().layout(), app::SoundBoard::Services{fileSystem, random, nullptr}) {}

    template <typename T = QWidget> T* control(const QString& name) {
        auto* found = board.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    const app::BoardLayout& layout() const { return GetParam().layout(); }

    // A rectangle of the layout table, as the window's screen turns it into pixels.
    QRect pixels(const app::TwipRect& rect) const {
        return app::toPixels(rect, board.screen()->logicalDotsPerInch());
    }

    MemoryFileSystem fileSystem;
    library::SeededRandom random;
    app::SoundBoard board;
};

} // namespace

TEST_P(SoundBoardWindow, ControlsSitWhereTheTableSays) {
    const app::BoardLayout& at = layout();
    EXPECT_EQ(control("wavFilePanel")->geometry(), pixels(at.frame));

    struct Placed {
        const char* name;
        app::TwipRect at;
    };
    for (const Placed& p :
         {Placed{"SpectrogramWav", at.spectrogram}, Placed{"OscopeWav", at.oscilloscope},
          Placed{"SpectrumWav", at.spectrum}, Placed{"cmdSelectFile", at.selectFile},
          Placed{"WAVfileName", at.fileName}, Placed{"cmdPlayFile", at.play},
          Placed{"cmdStopFile", at.stop}, Placed{"ansWait", at.answerWait},
          Placed{"cmdMystery", at.mystery}, Placed{"ctrlVolume", at.volume},
          Placed{"brinetonesFolder", at.folder}, Placed{"Image1", at.picture}}) {
        EXPECT_EQ(control(p.name)->geometry(), pixels(p.at)) << p.name;
    }
    // A caption too wide for the default font widens its control to the right only.
    for (const Placed& p : {Placed{"Label9", at.fileNameLabel}, Placed{"chkLoop", at.loop},
                            Placed{"Label7", at.answerWaitLabel}, Placed{"Label8", at.secondsLabel},
                            Placed{"Label10", at.folderLabel}}) {
        const QRect placed = control(p.name)->geometry();
        const QRect designed = pixels(p.at);
        EXPECT_EQ(placed.topLeft(), designed.topLeft()) << p.name;
        EXPECT_EQ(placed.height(), designed.height()) << p.name;
        EXPECT_GE(placed.width(), designed.width()) << p.name;
    }

    for (int k = 0; k < library::kSwitchCount; ++k) {
        const QString index = QString::number(k);
        EXPECT_EQ(control("cmdS(" + index + ")")->geometry(), pixels(at.switchButton(k))) << k;
        EXPECT_EQ(control("chkS(" + index + ")")->geometry(), pixels(at.switchBox(k))) << k;
    }
    for (int col = 0; col < app::BoardLayout::kClearButtons; ++col) {
        EXPECT_EQ(control(QString("clearChk(%1)").arg(col))->geometry(),
                  pixels(at.clearButton(col)))
            << col;
    }
    EXPECT_EQ(board.findChild<QWidget*>("clearChk(3)"), nullptr) << "column 3 has no CLR button";
}

// Every control can be seen whole and clicked: it lies inside the frame that holds it and inside
// the window as it opens (for the compact build, shorter than designed). The one exception is
// the design's own: the spectrum display starts at the frame's left edge, which lies left of the
// window, so that strip of it is cut off.
TEST_P(SoundBoardWindow, EveryControlLiesInsideTheClientArea) {
    board.show();
    const QRect client = board.rect();
    QWidget* panel = control("wavFilePanel");
    const auto controls = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_GE(controls.size(), 2 * library::kSwitchCount);
    for (QWidget* c : controls) {
        const std::string name = c->objectName().toStdString();
        EXPECT_TRUE(panel->rect().contains(c->geometry())) << name << " leaves the frame";
        QRect inWindow(c->mapTo(&board, QPoint(0, 0)), c->size());
        if (name == "SpectrumWav") {
            EXPECT_EQ(inWindow.left(), pixels(layout().frame).left());
            inWindow.setLeft(client.left());
        }
        EXPECT_TRUE(client.contains(inWindow))
            << name << " at " << inWindow.x() << "," << inWindow.y() << " " << inWindow.width()
            << "x" << inWindow.height() << " leaves the " << client.width() << "x"
            << client.height() << " window";
    }
}

// No part of one switch covers another switch. (A switch's tick box sits on its own button's
// right edge by design.)
TEST_P(SoundBoardWindow, NoSwitchCoversAnother) {
    const auto button = [&](int k) { return control(QString("cmdS(%1)").arg(k))->geometry(); };
    const auto box = [&](int k) { return control(QString("chkS(%1)").arg(k))->geometry(); };
    for (int j = 0; j < library::kSwitchCount; ++j) {
        for (int k = 0; k < j; ++k) {
            EXPECT_FALSE(button(j).intersects(button(k))) << "buttons " << j << ", " << k;
            EXPECT_FALSE(box(j).intersects(box(k))) << "boxes " << j << ", " << k;
            EXPECT_FALSE(box(j).intersects(button(k))) << "box " << j << ", button " << k;
            EXPECT_FALSE(button(j).intersects(box(k))) << "button " << j << ", box " << k;
        }
    }
}

// Tab, pressed again and again from where the window opens, reaches every control but the
// labels and the picture once before it comes back round.
TEST_P(SoundBoardWindow, TabVisitsEveryControlOnce) {
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&board));
    // Tab passes over disabled buttons; these two are enabled by playing, which needs a device.
    control("cmdPlayFile")->setEnabled(true);
    control("cmdStopFile")->setEnabled(true);
    QWidget* panel = control("wavFilePanel");
    QStringList expected;
    for (QWidget* c : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<QLabel*>(c)) {
            expected << c->objectName();
        }
    }
    // The control that has the focus, or whose part has it.
    const auto focusedControl = [&]() -> QString {
        for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
            if (w->parentWidget() == panel) {
                return w->objectName();
            }
        }
        return "(outside the board)";
    };

    const QString first = focusedControl();
    ASSERT_EQ(first, "cmdSelectFile");
    QStringList visited{first};
    for (qsizetype presses = 0; presses < 2 * expected.size(); ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString now = focusedControl();
        if (now == first) {
            break;
        }
        EXPECT_FALSE(visited.contains(now)) << now.toStdString() << " twice";
        visited << now;
    }
    EXPECT_EQ(focusedControl(), first) << "Tab comes back round";
    const auto missing = [](const QStringList& from, const QStringList& in) {
        QStringList names;
        for (const QString& name : from) {
            if (!in.contains(name)) {
                names << name;
            }
        }
        return names.join(", ").toStdString();
    };
    EXPECT_EQ(missing(expected, visited), "") << "never reached";
    EXPECT_EQ(missing(visited, expected), "") << "not a control";
}

TEST_P(SoundBoardWindow, OpensAtItsLoadSize) {
    const app::BoardLayout& at = layout();
    board.show();
    const QRect outer = board.frameGeometry();
    ASSERT_EQ(at.outerHeightAtLoad.has_value(), &at == &app::compactLayout())
        << "only the compact build opens shorter than designed";
    if (at.outerHeightAtLoad) {
        EXPECT_EQ(outer.height(), pixels({0, 0, 0, *at.outerHeightAtLoad}).height());
        EXPECT_EQ(board.width(), pixels({0, 0, at.clientArea.width, 0}).width());
    } else {
        EXPECT_EQ(board.size(), pixels({0, 0, at.clientArea.width, at.clientArea.height}).size());
    }
    EXPECT_EQ(board.minimumSize(), board.maximumSize()) << "fixed size";
    const Qt::WindowFlags flags = board.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_P(SoundBoardWindow, ControlsStartInTheirDesignStates) {
    EXPECT_TRUE(control("cmdSelectFile")->isEnabled());
    EXPECT_FALSE(control("cmdPlayFile")->isEnabled());
    EXPECT_FALSE(control("cmdStopFile")->isEnabled());
    EXPECT_TRUE(control("cmdMystery")->isEnabled());
    EXPECT_FALSE(control<QCheckBox>("chkLoop")->isChecked());
    EXPECT_EQ(control<QCheckBox>("chkLoop")->text(), "Loop File");
    EXPECT_EQ(control<QLineEdit>("WAVfileName")->text(), "");
    EXPECT_EQ(control<QLineEdit>("brinetonesFolder")->text(), "C:\\Brinetones\\");
    EXPECT_EQ(control<QSpinBox>("ansWait")->value(), 5);
    EXPECT_EQ(control<QSpinBox>("ansWait")->maximum(), 10);
    for (int k = 0; k < 30; ++k) {
        const QString index = QString::number(k);
        EXPECT_TRUE(control("cmdS(" + index + ")")->isEnabled());
        EXPECT_TRUE(control<QCheckBox>("chkS(" + index + ")")->isChecked());
        EXPECT_EQ(control<QPushButton>("cmdS(" + index + ")")->text(), "") << "no library yet";
    }
    EXPECT_FALSE(board.state().stopRequested);
    EXPECT_EQ(board.state().currentCategory, "");
    EXPECT_EQ(board.state().mysteryFileName, "");
}

TEST_P(SoundBoardWindow, CaptionsFollowTheRootText) {
    fileSystem.addFiles("/sounds/Switch_1", {"Rain.txt", "r1.wav"});
    fileSystem.addFiles("/sounds/Switch_28", {"Salt & Pepper.txt"});
    auto* root = control<QLineEdit>("brinetonesFolder");
    auto* first = control<QPushButton>("cmdS(0)");

    root->setText("/sounds/");
    EXPECT_EQ(first->text(), "Rain");
    EXPECT_EQ(control<QPushButton>("cmdS(27)")->text().replace('\n', ' '), "Salt && Pepper")
        << "an ampersand shows as itself";
    EXPECT_TRUE(first->accessibleName().contains("Switch 1"));
    EXPECT_TRUE(first->accessibleName().contains("Rain"));

    // Each keystroke rescans: dropping the separator leaves every caption empty.
    root->backspace();
    EXPECT_EQ(first->text(), "");
    EXPECT_TRUE(first->isEnabled());
}

// Run at scale factors 1 to 2 as well (tests/app/CMakeLists.txt): text that fits at one fits at
// all of them.
TEST_P(SoundBoardWindow, EveryTextFitsItsControl) {
    const char* labels[] = {"Sine",    "White Noise", "Brown Noise", "Sweep Down", "Tremolo",
                            "Whistle", "Thunder",     "FM Brass",    "Cricket",    "Wood Pigeon"};
    for (int k = 0; k < 30; ++k) {
        const std::string folder = "/sounds/Switch_" + std::to_string(k + 1);
        fileSystem.addFiles(folder, {std::string(labels[k % std::size(labels)]) + ".txt"});
    }
    control<QLineEdit>("brinetonesFolder")->setText("/sounds/");
    board.show();

    for (const char* name : {"Label7", "Label8", "Label9", "Label10", "chkLoop"}) {
        EXPECT_LE(control(name)->sizeHint().width(), control(name)->width()) << name;
    }
    for (auto* button : board.findChildren<QPushButton*>()) {
        const QFontMetrics metrics(button->font());
        const QSize text = metrics.size(0, button->text());
        EXPECT_LE(text.width(), button->width() - 2) << button->objectName().toStdString();
        EXPECT_LE(text.height(), button->height() - 2) << button->objectName().toStdString();
    }
}

TEST_P(SoundBoardWindow, TabMovesThroughTheSwitchesInNumberOrder) {
    QWidget* widget = control("cmdS(0)");
    for (int k = 1; k < 30; ++k) {
        widget = widget->nextInFocusChain();
        while (!widget->objectName().startsWith("cmdS(")) {
            widget = widget->nextInFocusChain();
        }
        EXPECT_EQ(widget->objectName(), QString("cmdS(%1)").arg(k));
    }
}

TEST_P(SoundBoardWindow, TextBoxesShowTheBeginningAndTheWaitBoxShowsTen) {
    const QString name = "white-noise_4.wav";
    fileSystem.addFiles("/sounds/Switch_1", {name.toStdString()});
    control<QLineEdit>("brinetonesFolder")->setText("/sounds/");
    board.show();
    control<QPushButton>("cmdS(0)")->click();
    // Each box shows the name from its first letter, and not because the name would fit: shown
    // up to its end, the box loses the first letters.
    const auto check = [&](QLineEdit* box) {
        ASSERT_EQ(box->text(), name);
        EXPECT_TRUE(showsFromFirstLetter(box)) << box->objectName().toStdString();
        box->end(false);
        EXPECT_FALSE(showsFromFirstLetter(box)) << box->objectName().toStdString();
    };
    check(control<QLineEdit>("WAVfileName"));

    const std::string longName = name.toStdString();
    quiz::MysteryQuiz quiz;
    quiz.ask(5, longName, longName);
    quiz.MysteryTimer1().elapse();
    quiz.MysteryTimer2().elapse();
    check(quiz.answerWindow()->folderNm());
    check(quiz.answerWindow()->fileNm());

    auto* wait = control<QSpinBox>("ansWait");
    const QRect designed = pixels(layout().answerWait);
    for (int value : {10, 0, 5}) {
        wait->setValue(value);
        EXPECT_TRUE(showsWholeNumber(wait)) << value;
        EXPECT_EQ(wait->geometry(), designed) << "the box keeps its place and size";
    }
}

TEST_P(SoundBoardWindow, OpensWithTheKeyboardOnTheFirstControlAndEnterPressesButtons) {
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&board));
    EXPECT_EQ(QApplication::focusWidget(), control("cmdSelectFile")) << "where Tab starts";

    auto* tick = control<QCheckBox>("chkS(0)");
    for (const char* name : {"cmdS(4)", "clearChk(0)", "cmdMystery"}) {
        auto* button = control<QPushButton>(name);
        button->setFocus();
        for (auto [key, modifiers] : {std::pair{Qt::Key_Return, Qt::NoModifier},
                                      std::pair{Qt::Key_Enter, Qt::KeypadModifier},
                                      std::pair{Qt::Key_Space, Qt::NoModifier}}) {
            tick->setChecked(true);
            QSignalSpy clicked(button, &QPushButton::clicked);
            QTest::keyPress(button, key, modifiers);
            EXPECT_TRUE(button->isDown()) << name << " down while the key is held";
            // Held down: the key repeats, but the button is pressed once.
            QTest::sendKeyEvent(QTest::KeyAction::Press, button, key, QString(), modifiers);
            QTest::keyRelease(button, key, modifiers);
            EXPECT_FALSE(button->isDown()) << name;
            EXPECT_EQ(clicked.count(), 1) << name << ", key " << key;
            if (std::string(name) == "clearChk(0)") {
                EXPECT_FALSE(tick->isChecked()) << "the click did its work";
            }
        }
    }
}

TEST_P(SoundBoardWindow, DisplaysComeLastInTheTabChainAndOnlyByTab) {
    // The widgets Tab stops at after the last CLR button, until the chain comes round again.
    QStringList stops;
    for (QWidget* widget = control("clearChk(2)")->nextInFocusChain();
         widget->objectName() != "cmdSelectFile"; widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()) {
            stops << widget->objectName();
        }
    }
    EXPECT_EQ(stops, (QStringList{"SpectrogramWav", "OscopeWav", "SpectrumWav"}));
    EXPECT_EQ(board.focusWidget(), control("cmdSelectFile")) << "the window opens on Select File";
    for (const QString& display : stops) {
        EXPECT_EQ(control(display)->focusPolicy(), Qt::TabFocus) << display.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, SoundBoardWindow,
                         testing::Values(Build{"compact", app::compactLayout},
                                         Build{"large", app::largeLayout}),
                         [](const auto& info) { return std::string(info.param.name); });
