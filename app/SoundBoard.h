#pragma once

#include "app/BoardLayout.h"
#include "audio/AudioSink.h"
#include "audio/PlaybackChain.h"
#include "library/CategoryLabels.h"
#include "library/SoundPicker.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace library {
class FileSystem;
class RandomSource;
} // namespace library

namespace audio {
class FileChooser;
namespace ui {
class DisplaySplitter;
class NumberBox;
class OscilloscopeView;
class SpectrogramView;
class SpectrumView;
class VolumeWheel;
class WaveOpenDialog;
} // namespace ui
} // namespace audio

namespace quiz {
class MysteryQuiz;
} // namespace quiz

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
    // The category of the recording the quiz chose, read from its own folder when the quiz
    // chose it: what the answer names, whatever is scanned afterwards.
    std::string mysteryCategory;
};

// The main window: the switch grid, the playback controls and the displays. Both builds use
// this class; they differ only in the layout table they hand it.
class SoundBoard : public QWidget {
    Q_OBJECT

public:
    // What the board works with, handed in so tests can stand in for disk, device and user.
    struct Services {
        const library::FileSystem& fileSystem;
        library::RandomSource& random;
        // The sound device; without one, playback runs silently on a clock.
        std::unique_ptr<audio::AudioSink> device;
        // Who answers the open dialog; without one, the real dialog asks the user.
        audio::FileChooser* openDialog = nullptr;
        // Prepares the sound device, on a thread of its own once the window shows, for when
        // preparing it takes long enough to hold the window back. Used when `device` is null.
        std::function<std::unique_ptr<audio::AudioSink>()> prepareDevice = nullptr;
    };

    SoundBoard(const BoardLayout& layout, Services services, QWidget* parent = nullptr);
    ~SoundBoard() override;

    const BoardState& state() const { return state_; }
    // The library root as typed in the folder box.
    std::string libraryRoot() const;

    // Sets every switch caption from the label files under the library root.
    void labelSwitchButtons();

    audio::PlaybackChain& chain() { return chain_; }
    const audio::ui::DisplaySplitter& displays() const { return *QvConnectorX1_; }
    quiz::MysteryQuiz& quiz() { return *quiz_; }

signals:
    // The window has been closed and everything it owned is gone; the program may end.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Construction and layout (SoundBoard.cpp).
    int px(int twips) const;
    QRect pixels(const TwipRect& rect) const;
    void buildControls();
    void buildSwitchGrid();
    void connectHandlers();
    void setFocusOrder();
    void setSwitchCaption(int k, const std::string& label);
    void applyLoadSize();

    // Handlers (SoundBoardActions.cpp).
    void pressSwitch(int k);
    void clearColumn(int col);
    void selectFile();
    void changeVolume();
    void pressMystery();
    void changeWaitTime();
    bool isPlaying() const;
    // Shows a bare file name in the file name box.
    void showFileName(std::string_view name);
    // The current category follows the label a pick's folder scans last saw.
    void followLabel(const library::Pick& pick);

    const BoardLayout& layout_;
    const library::FileSystem& fileSystem_;
    library::RandomSource& random_;
    library::SoundPicker picker_;
    BoardState state_;
    double dpi_ = 96.0;

    // The chain: source -> volume -> output, then the splitter -> displays.
    audio::PlaybackChain chain_;
    std::unique_ptr<audio::ui::DisplaySplitter> QvConnectorX1_;
    std::unique_ptr<audio::ui::WaveOpenDialog> realOpenDialog_;
    audio::FileChooser* OpenDialog_ = nullptr;
    // The three quiz timers and the answer window.
    std::unique_ptr<quiz::MysteryQuiz> quiz_;

    QFrame* wavFilePanel_ = nullptr;
    audio::ui::SpectrogramView* SpectrogramWav_ = nullptr;
    audio::ui::OscilloscopeView* OscopeWav_ = nullptr;
    audio::ui::SpectrumView* SpectrumWav_ = nullptr;
    audio::ui::VolumeWheel* ctrlVolume_ = nullptr;
    QPushButton* cmdSelectFile_ = nullptr;
    QLabel* label9_ = nullptr;
    QLineEdit* wavFileName_ = nullptr;
    QPushButton* cmdPlayFile_ = nullptr;
    QPushButton* cmdStopFile_ = nullptr;
    QCheckBox* chkLoop_ = nullptr;
    QLabel* label7_ = nullptr;
    audio::ui::NumberBox* ansWait_ = nullptr;
    QLabel* label8_ = nullptr;
    QPushButton* cmdMystery_ = nullptr;
    QLabel* label10_ = nullptr;
    QLineEdit* brinetonesFolder_ = nullptr;
    QLabel* image1_ = nullptr;
    std::array<QPushButton*, library::kSwitchCount> cmdS_{};
    std::array<QCheckBox*, library::kSwitchCount> chkS_{};
    std::array<QPushButton*, BoardLayout::kClearButtons> clearChk_{};

    bool loadSizeSettled_ = false;
};

} // namespace app
