// The sound board's handlers: the switch grid, Select File and the volume wheel.

#include "app/SoundBoard.h"

#include "audio/FileChooser.h"
#include "audio/PlaybackControl.h"
#include "audio/ui/VolumeWheel.h"
#include "library/LibraryPath.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace app {

bool SoundBoard::isPlaying() const {
    return cmdStopFile_->isEnabled();
}

library::PickTargets SoundBoard::pickTargets() {
    return {state_.currentCategory, state_.mysteryFileName, [this](const std::string& name) {
                wavFileName_->setText(QString::fromUtf8(name.data(), qsizetype(name.size())));
            }};
}

void SoundBoard::pressSwitch(int k) {
    if (isPlaying()) {
        playback_->stopPlayback();
    }
    const std::string folder = library::categoryFolder(libraryRoot(), k + 1);
    library::PickTargets targets = pickTargets();
    const std::string path = picker_.pickRandomWav(folder, targets);
    wavFile_.setFileName(library::toNativePath(path));
    if (!wavFile_.fileName().empty()) {
        playback_->startPlayback();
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
        playback_->stopPlayback();
    }
    const std::string path = OpenDialog_->fileName();
    wavFile_.setFileName(path);
    const std::string_view name = library::bareFileName(path);
    wavFileName_->setText(QString::fromUtf8(name.data(), qsizetype(name.size())));
    playback_->startPlayback();
}

void SoundBoard::changeVolume() {
    QvVolume_.setLevel(ctrlVolume_->value());
}

} // namespace app
