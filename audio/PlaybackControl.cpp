#include "audio/PlaybackControl.h"

#include "audio/WaveFile.h"
#include "audio/WaveOutput.h"

namespace audio {

PlaybackControl::PlaybackControl(WaveFile& source, WaveOutput& output, bool& stopRequested,
                                 QObject* parent)
    : QObject(parent), source_(source), output_(output), stopRequested_(stopRequested) {
    connect(&output_, &WaveOutput::stopped, this, &PlaybackControl::onOutputStopped);
}

void PlaybackControl::startPlayback() {
    // Buttons that claimed a sound plays while nothing could would lie to the user.
    if (source_.fileName().empty()) {
        return;
    }
    if (source_.finished()) {
        source_.rewind();
    }
    setButtons(false, true);
    output_.start();
    stopRequested_ = false;
}

void PlaybackControl::stopPlayback() {
    stopRequested_ = true;
    output_.stop();
    setButtons(true, false);
}

void PlaybackControl::setLoop(bool loop) {
    loop_ = loop;
    source_.setLooping(loop);
}

void PlaybackControl::onOutputStopped() {
    if (loop_ && !stopRequested_) {
        // At a join the source has already gone back to its first frame, ahead of the end.
        if (!output_.atJoin()) {
            source_.rewind();
        }
        // A file that has gone from the disk since it was loaded cannot loop.
        if (!source_.fileName().empty()) {
            output_.prepare();
            output_.start();
            return;
        }
    }
    setButtons(true, false);
}

void PlaybackControl::setButtons(bool playEnabled, bool stopEnabled) {
    playEnabled_ = playEnabled;
    stopEnabled_ = stopEnabled;
    emit buttonsChanged(playEnabled, stopEnabled);
}

} // namespace audio
