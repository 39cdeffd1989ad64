#include "QtPrinters.h"
#include "app/BoardLayout.h"
#include "app/SoundBoard.h"
#include "library/MemoryFileSystem.h"
#include "library/RandomSource.h"
#include "quiz/MysteryAnswer.h"
#include "quiz/MysteryQuiz.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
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

    // A rectangle in twips, as the window's screen turns it into pixels.
    QRect twips(int x, int y, int w, int h) const {
        const double dpi = board.screen()->logicalDotsPerInch();
        return app::toPixels({x, y, w, h}, dpi);
    }

    bool isCompact() const { return std::string(GetParam().name) == "compact"; }

    library::MemoryFileSystem fileSystem;
    library::SeededRandom random;
    app::SoundBoard board;
};

} // namespace

TEST_P(SoundBoardWindow, ControlsSitWhereTheTableSays) {
    const bool compact = isCompact();
    EXPECT_EQ(control("wavFilePanel")->geometry(),
              compact ? twips(-120, 0, 15615, 7095) : twips(-120, 120, 18255, 13575));
    EXPECT_EQ(control("SpectrogramWav")->geometry(),
              compact ? twips(120, 240, 9255, 3615) : twips(120, 120, 13935, 9735));
    EXPECT_EQ(control("OscopeWav")->geometry(),
              compact ? twips(120, 3960, 9255, 1515) : twips(120, 9960, 14055, 1515));
    EXPECT_EQ(control("SpectrumWav")->geometry(),
              compact ? twips(0, 5640, 9255, 1335) : twips(0, 11400, 14175, 1335));
    EXPECT_EQ(control("ctrlVolume")->geometry(),
              compact ? twips(9720, 4320, 900, 900) : twips(14760, 4560, 900, 900));
    EXPECT_EQ(control("brinetonesFolder")->geometry(),
              compact ? twips(9480, 5520, 1695, 285) : twips(14520, 5760, 1695, 285));
    EXPECT_EQ(control("Image1")->geometry(),
              compact ? twips(14520, 5400, 975, 1080) : twips(16920, 12000, 975, 1080));

    // Corners of the switch grid, with each box beside its button.
    EXPECT_EQ(control("cmdS(0)")->geometry(),
              compact ? twips(11040, 240, 735, 615) : twips(16320, 120, 735, 615));
    EXPECT_EQ(control("cmdS(8)")->geometry(),
              compact ? twips(11040, 6000, 735, 615) : twips(16320, 5880, 735, 615));
    EXPECT_EQ(control("cmdS(9)")->geometry(),
              compact ? twips(12120, 240, 735, 615) : twips(14520, 6840, 735, 615));
    EXPECT_EQ(control("cmdS(27)")->geometry(),
              compact ? twips(14280, 240, 735, 615) : twips(16680, 6840, 735, 615));
    EXPECT_EQ(control("cmdS(29)")->geometry(),
              compact ? twips(14280, 1680, 735, 615) : twips(16680, 8280, 735, 615));
    EXPECT_EQ(control("chkS(29)")->geometry(),
              compact ? twips(15000, 1920, 255, 255) : twips(17400, 8520, 255, 255));

    EXPECT_EQ(control("clearChk(0)")->geometry(),
              compact ? twips(11640, 6720, 495, 255) : twips(16920, 6600, 495, 255));
    EXPECT_EQ(control("clearChk(1)")->geometry(),
              compact ? twips(12720, 6720, 495, 255) : twips(15120, 13320, 495, 255));
    EXPECT_EQ(control("clearChk(2)")->geometry(),
              compact ? twips(13800, 6720, 495, 255) : twips(16200, 13320, 495, 255));
    EXPECT_EQ(board.findChild<QWidget*>("clearChk(3)"), nullptr);
}

TEST_P(SoundBoardWindow, OpensAtItsLoadSize) {
    board.show();
    const QRect outer = board.frameGeometry();
    if (isCompact()) {
        EXPECT_EQ(outer.height(), twips(0, 0, 0, 7500).height());
        EXPECT_EQ(board.width(), twips(0, 0, 15615, 0).width());
    } else {
        EXPECT_EQ(board.size(), twips(0, 0, 18240, 13965).size());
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
    const QRect designed = twips(isCompact() ? 9720 : 14760, isCompact() ? 3120 : 3360, 375, 315);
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
