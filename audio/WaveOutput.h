#pragma once

#include "audio/AudioSink.h"
#include "audio/DisplayTap.h"

#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <memory>

namespace audio {

class ClockSink;
class VolumeStage;

// The wave output: pulls from the source through the volume stage, sends the result to the
// device and on to the display tap.
//
// It plays on the machine's sound device when there is one and it is alive, and on a silent
// clock otherwise, so buttons, loops and displays behave the same either way. A device that
// fails mid-sound hands the rest of it to the clock; one that comes back (a sound server that
// restarts) is used again from the next sound. Two seconds after the last sound the sink is told
// to rest, so an idle program keeps no stream running and no thread waking.
//
// The stop notification (stopped()) is raised on the UI thread whenever output stops: inside
// stop() itself, before it returns, at the end of the data between other events, and at every
// join of a looping source, where the audio has already run on into the next pass. prepare()
// and start() may be called from inside the notification, which is how a file loops; at a join
// they only let it go on.
class WaveOutput final : public QObject, private RenderTarget {
    Q_OBJECT

public:
    // How long a stop fades out, in seconds: long enough not to click, short enough not to hear.
    static constexpr double kFadeSeconds = 0.004;
    // How long after the last sound the sink rests.
    static constexpr int kRestAfterMs = 2000;

    // Falls back on a silent clock when `device` is null or cannot be opened.
    WaveOutput(SampleSource& input, VolumeStage& volume, std::unique_ptr<AudioSink> device,
               QObject* parent = nullptr);
    ~WaveOutput() override;

    // The format of the sink in use; sources must deliver in it.
    OutputFormat format() const;
    bool isPlaying() const { return playing_; }
    // Inside the stop notification of a join: the source is already at its first frame.
    bool atJoin() const { return atJoin_; }

    // Returns at once; the sound is heard as soon as the sink can play it.
    void start();
    // Synchronous: once it returns the source is no longer read, what was still queued for the
    // device has gone behind a short fade, and stopped() has run.
    void stop();
    // Ready for a fresh start after the end of the data.
    void prepare();

    // Hands over the machine's sound device, used from the next settle().
    void useDevice(std::unique_ptr<AudioSink> device);
    // Before a sound is loaded, while nothing plays: moves onto the device if it is alive, or off
    // it onto the clock if it has gone. format() may change.
    void settle();
    // Playing (or ready to play) on the device rather than on the clock.
    bool onDevice() const;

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
    bool hasSound() const noexcept override;

    void checkWhilePlaying();
    void passJoins();
    void endOfData();
    void silence();
    void waitForAudioThread();
    void switchTo(AudioSink* sink);
    void switchToClock();
    void rest();

    SampleSource& input_;
    VolumeStage& volume_;
    std::unique_ptr<AudioSink> device_;
    std::unique_ptr<ClockSink> clock_;
    AudioSink* sink_ = nullptr; // the one open: device_ or clock_
    DisplayTap tap_;
    QTimer watch_;
    QTimer restTimer_;
    bool playing_ = false; // UI thread's view
    bool atJoin_ = false;
    std::uint64_t joinsHandled_ = 0;
    std::size_t fadeFrames_ = 0; // set while no sink is open
    std::uint64_t sourceJoins_ = 0; // audio thread: the source's own count at the last buffer

    // Shared with the audio thread.
    std::atomic<bool> play_{false};
    std::atomic<bool> fadeOut_{false};
    std::atomic<bool> reachedEnd_{false};
    std::atomic<std::uint64_t> joinsRendered_{0};
    std::atomic<std::uint64_t> requestEpoch_{0};
    std::atomic<std::uint64_t> servedEpoch_{0};
    std::atomic<std::uint64_t> sourceUnderruns_{0};
};

} // namespace audio
