#pragma once

#include "audio/AudioSink.h"
#include "audio/DisplayTap.h"

#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <memory>

namespace audio {

class VolumeStage;

// The wave output: pulls from the source through the volume stage, sends the result to the
// device and on to the display tap. The device runs from construction to destruction; starting
// and stopping only tell the audio thread whether to play.
//
// The stop notification (stopped()) is raised on the UI thread whenever output stops: inside
// stop() itself, before it returns, and at the end of the data between other events. prepare()
// and start() may be called from inside the notification, which is how a file loops.
class WaveOutput final : public QObject, private RenderTarget {
    Q_OBJECT

public:
    // Falls back on a silent clock when the device cannot be opened.
    WaveOutput(SampleSource& input, VolumeStage& volume, std::unique_ptr<AudioSink> device,
               QObject* parent = nullptr);
    ~WaveOutput() override;

    OutputFormat format() const;
    bool isPlaying() const { return playing_; }

    // Returns at once; the sound is heard from the device's next buffer.
    void start();
    // Synchronous: once it returns the source is no longer read, and stopped() has run.
    void stop();
    // Ready for a fresh start after the end of the data.
    void prepare();
    // Moves to another device, falling back on the clock if it will not open. Only while
    // nothing plays; the format may change with it.
    void useDevice(std::unique_ptr<AudioSink> device);

    DisplayTap& tap() { return tap_; }
    const AudioSink& sink() const { return *sink_; }
    // The sample (by tap index) reaching the listener now.
    std::uint64_t heardIndex() const;
    // Buffers in which the source could not keep up with the device (decoder behind).
    std::uint64_t sourceUnderruns() const { return sourceUnderruns_.load(); }

signals:
    void started();
    void stopped();

private:
    void render(float* out, std::size_t frames, int channels,
                const BufferTiming& timing) noexcept override;
    void checkWhilePlaying();
    void waitForAudioThread();
    void fallBackToClock();

    SampleSource& input_;
    VolumeStage& volume_;
    std::unique_ptr<AudioSink> sink_;
    DisplayTap tap_;
    QTimer watch_;
    bool playing_ = false; // UI thread's view

    // Shared with the audio thread.
    std::atomic<bool> play_{false};
    std::atomic<bool> reachedEnd_{false};
    std::atomic<std::uint64_t> requestEpoch_{0};
    std::atomic<std::uint64_t> servedEpoch_{0};
    std::atomic<std::uint64_t> sourceUnderruns_{0};
};

} // namespace audio
