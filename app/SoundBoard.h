#pragma once

#include "app/BoardLayout.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <string>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace library {
class FileSystem;
}

namespace app {

// What the sound board remembers between events.
struct BoardState {
    // Set while a stop that was asked for is under way, so the output's stop notification
    // does not take it for the end of the sound and loop.
    bool stopRequested = false;
    // The caption found by the most recent folder scan that found one.
    std::string currentCategory;
    // The bare file name of the recording the quiz chose.
    std::string mysteryFileName;
};

// The main window: the switch grid, the playback controls and the displays. Both builds use
// this class; they differ only in the layout table they hand it.
class SoundBoard : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSwitches = 30;

    struct Services {
        const library::FileSystem& fileSystem;
    };

    SoundBoard(const BoardLayout& layout, Services services, QWidget* parent = nullptr);
    ~SoundBoard() override;

    const BoardState& state() const { return state_; }
    // The library root as typed in the folder box.
    std::string libraryRoot() const;

    // Sets every switch caption from the label files under the library root.
    void labelSwitchButtons();

    // The answer window is created by the quiz; the board only makes sure it goes when it goes.
    void adoptAnswerWindow(QWidget* answerWindow);

signals:
    // The window has been closed and everything it owned is gone; the program may end.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    int px(int twips) const;
    QRect pixels(const TwipRect& rect) const;
    void buildControls();
    void buildSwitchGrid();
    void setFocusOrder();
    void setSwitchCaption(int k, const std::string& label);
    void applyLoadSize();

    const BoardLayout& layout_;
    Services services_;
    BoardState state_;
    double dpi_ = 96.0;

    QFrame* wavFilePanel_ = nullptr;
    QWidget* spectrogramWav_ = nullptr;
    QWidget* oscopeWav_ = nullptr;
    QWidget* spectrumWav_ = nullptr;
    QWidget* ctrlVolume_ = nullptr;
    QPushButton* cmdSelectFile_ = nullptr;
    QLabel* label9_ = nullptr;
    QLineEdit* wavFileName_ = nullptr;
    QPushButton* cmdPlayFile_ = nullptr;
    QPushButton* cmdStopFile_ = nullptr;
    QCheckBox* chkLoop_ = nullptr;
    QLabel* label7_ = nullptr;
    QSpinBox* ansWait_ = nullptr;
    QLabel* label8_ = nullptr;
    QPushButton* cmdMystery_ = nullptr;
    QLabel* label10_ = nullptr;
    QLineEdit* brinetonesFolder_ = nullptr;
    QLabel* image1_ = nullptr;
    std::array<QPushButton*, kSwitches> cmdS_{};
    std::array<QCheckBox*, kSwitches> chkS_{};
    std::array<QPushButton*, BoardLayout::kClearButtons> clearChk_{};

    QPointer<QWidget> answerWindow_;
    bool loadSizeSettled_ = false;
};

} // namespace app
