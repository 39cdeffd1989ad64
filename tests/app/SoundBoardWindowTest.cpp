#include "QtPrinters.h"
#include "app/BoardLayout.h"
#include "app/SoundBoard.h"
#include "library/MemoryFileSystem.h"
#include "library/RandomSource.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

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
