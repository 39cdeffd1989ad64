#pragma once

#include <QObject>

namespace audio {

class WaveFile;
class WaveOutput;

// Play, Stop and looping over the chain. The enabled states of the Play and Stop buttons are
// kept here and are the program's only record of whether something plays: Stop enabled means
// playing. Before anything has played both are disabled; afterwards exactly one is enabled.
//
// A stop that is asked for sets stopRequested before stopping the output, so the stop
// notification, which runs inside the stop call, does not take it for the end of the sound and
// loop. StartPlayback clears it only after the output has started.
class PlaybackControl final : public QObject {
    Q_OBJECT

public:
    PlaybackControl(WaveFile& source, WaveOutput& output, bool& stopRequested,
                    QObject* parent = nullptr);

    bool playEnabled() const { return playEnabled_; }
    bool stopEnabled() const { return stopEnabled_; }
    bool looping() const { return loop_; }

    // Play: starts the loaded file where it stopped, or from the beginning once it has played
    // to its end. Does nothing when no file is loaded.
    void startPlayback();
    // Stop.
    void stopPlayback();
    // The Loop File box: read when the file reaches its end. The source loops ahead of the end
    // while it is ticked, so passes join without a gap.
    void setLoop(bool loop);

signals:
    void buttonsChanged(bool playEnabled, bool stopEnabled);

private:
    void onOutputStopped();
    void setButtons(bool playEnabled, bool stopEnabled);

    WaveFile& source_;
    WaveOutput& output_;
    bool& stopRequested_;
    bool loop_ = false;
    bool playEnabled_ = false;
    bool stopEnabled_ = false;
};

} // namespace audio
