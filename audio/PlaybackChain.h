#pragma once

#include "audio/AudioSink.h"
#include "audio/DeviceOpener.h"
#include "audio/VolumeStage.h"
#include "audio/WaveFile.h"

#include <QObject>
#include <memory>
#include <string>

namespace audio {

class PlaybackControl;
class WaveOutput;

// The fixed chain every sound passes through: wave file source -> volume stage -> wave output,
// with Play, Stop and looping over it and the choice of the sound device. The displays hang off
// the output (wavOut()) and stay with the widgets.
//
// The source decodes for the rate and channels the output runs at, and the output may change
// them when it moves onto the device or off it. load() does that moving itself, just before the
// file goes in, so a handler never has to keep the two in step.
//
// UI thread only.
class PlaybackChain final : public QObject {
    Q_OBJECT

public:
    // `device` is the sound device; without one the chain plays silently on a clock, and
    // `prepareDevice`, if given, makes the device later (startPreparingDevice()).
    // `stopRequested` is the window's flag (see PlaybackControl); it must outlive the chain.
    PlaybackChain(std::unique_ptr<AudioSink> device, DeviceOpener::Factory prepareDevice,
                  bool& stopRequested, QObject* parent = nullptr);
    ~PlaybackChain() override;

    // The components, by the names the window has always given them. The output is open to
    // whoever shows what it plays; playing goes through the operations below.
    const WaveFile& wavFile() const { return wavFile_; }
    const VolumeStage& QvVolume() const { return QvVolume_; }
    WaveOutput& wavOut() { return *wavOut_; }
    const WaveOutput& wavOut() const { return *wavOut_; }

    // Loads the file as the new source, positioned at its start; the empty path unloads. True
    // when it loaded. Before it goes in the output takes over the device prepared meanwhile
    // (waiting for it if need be) and, while nothing plays, moves onto it, or off a device that
    // has gone, so the file is decoded for the rate that will play it.
    bool load(const std::string& path);
    // Play: disables Play, enables Stop, starts the output, then clears stopRequested.
    void startPlayback();
    // Stop: sets stopRequested, stops the output (its stop notification runs inside), then
    // enables Play and disables Stop.
    void stopPlayback();
    // Back to the first frame of the loaded file.
    void rewind();
    // The Loop File box: a file that reaches its end starts again while this is on.
    void setLoop(bool loop);
    // The level of the volume stage, 0 to VolumeStage::kMaxLevel; heard within one buffer.
    void setLevel(int level);

    // What the Play and Stop buttons show; Stop enabled means something plays.
    bool playEnabled() const;
    bool stopEnabled() const;

    // Starts preparing the device the chain was given a factory for, on a thread of its own.
    // Once it is ready it is taken over at once if nothing plays, else by the next load().
    // Does nothing the second time, or when the chain was given its device.
    void startPreparingDevice();

signals:
    // The Play and Stop buttons' enabled states, after every change a start, a stop or the end
    // of the data makes. A loop going round again changes nothing.
    void buttonsChanged(bool playEnabled, bool stopEnabled);

private:
    void prepareOutput();

    // Declared in the order the chain is built: the output reads the source and the volume
    // stage, and the playback control drives the output.
    WaveFile wavFile_;
    VolumeStage QvVolume_;
    std::unique_ptr<WaveOutput> wavOut_;
    std::unique_ptr<PlaybackControl> playback_;
    DeviceOpener::Factory prepareDevice_;
    std::unique_ptr<DeviceOpener> deviceOpener_;
};

} // namespace audio
