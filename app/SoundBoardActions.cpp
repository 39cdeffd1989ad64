// The sound board's handlers: the switch grid, Select File, the volume wheel and the Mystery
// button.

#include "app/SoundBoard.h"

#include "audio/FileChooser.h"
#include "audio/VolumeStage.h"
#include "audio/ui/NumberBox.h"
#include "audio/ui/VolumeWheel.h"
#include "library/LibraryPath.h"
#include "quiz/MysteryQuiz.h"
#include "text/Utf8.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace app {

bool SoundBoard::isPlaying() const {
    return cmdStopFile_->isEnabled();
}

void SoundBoard::showFileName(std::string_view name) {
    wavFileName_->setText(text::toQString(name));
    // A name longer than the box reads from its first letter, where names differ most.
    wavFileName_->setCursorPosition(0);
}

void SoundBoard::followLabel(const library::Pick& pick) {
    if (pick.lastLabel) {
        state_.currentCategory = *pick.lastLabel;
    }
}

void SoundBoard::pressSwitch(int k) {
    if (isPlaying()) {
        chain_.stopPlayback();
    }
    const std::string folder = library::categoryFolder(libraryRoot(), k + 1);
    const library::Pick pick = picker_.pickRandomWav(folder);
    followLabel(pick);
    if (pick.found()) {
        showFileName(pick.fileName);
    }
    if (chain_.load(library::toNativePath(pick.path))) {
        chain_.startPlayback();
    }
}

void SoundBoard::clearColumn(int col) {
    for (int j = 0; j < BoardLayout::kRows; ++j) {
        chkS_[col * BoardLayout::kRows + j]->setChecked(false);
    }
}

void SoundBoard::selectFile() {
    OpenDialog_->setInitialFolder(libraryRoot());
    if (!OpenDialog_->run()) {
        return;
    }
    // Like a switch, a chosen file replaces whatever plays.
    if (isPlaying()) {
        chain_.stopPlayback();
    }
    const std::string path = OpenDialog_->fileName();
    chain_.load(path);
    showFileName(library::bareFileName(path));
    chain_.startPlayback();
}

// Nothing sets the level before the wheel first moves: the wheel starts where the volume stage
// starts, so it does not show one loudness while another plays, and its end is the stage's.
static_assert(audio::ui::VolumeWheel::kStartValue == audio::VolumeStage::kUnityLevel);
static_assert(audio::ui::VolumeWheel::kMaximum == audio::VolumeStage::kMaxLevel);

void SoundBoard::changeVolume() {
    chain_.setLevel(ctrlVolume_->value());
}

void SoundBoard::pressMystery() {
    random_.reseedFromClock();
    const library::Pick pick = picker_.pickMysterySound(
        libraryRoot(), [this](int n) { return chkS_[n - 1]->isChecked(); });
    followLabel(pick);
    if (pick.found()) {
        state_.mysteryFileName = pick.fileName;
        state_.mysteryCategory = pick.category;
    }
    // The quiz's recording stays a secret.
    showFileName({});
    // The new file goes in before the old sound is stopped: a press that finds nothing to play
    // silences whatever was playing.
    if (!chain_.load(library::toNativePath(pick.path))) {
        return;
    }
    // The new file is held back until the output starts again, so nothing of it is heard
    // before the old sound has stopped.
    if (isPlaying()) {
        chain_.stopPlayback();
    }
    chain_.startPlayback();
    // The answer is settled here: what later presses choose cannot change what this quiz reveals.
    quiz_->ask(ansWait_->value(), state_.mysteryCategory, state_.mysteryFileName);
}

void SoundBoard::changeWaitTime() {
    quiz_->setWaitTime(ansWait_->value());
}

} // namespace app
