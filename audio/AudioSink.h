#pragma once

#include "audio/SampleSource.h"

#include <chrono>
#include <cstddef>

namespace audio {

// The one time base of every sink's timing: seconds on the steady clock. Sinks stamp each
// buffer with it, so the UI thread can tell what is being heard without asking the sound
// library anything while the audio thread uses it.
inline double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// When a buffer handed to render() will be heard, in monotonicSeconds().
struct BufferTiming {
    double dacTime = 0.0;      // the first frame reaches the listener
    double callbackTime = 0.0; // the buffer was asked for
};

// What a sink calls, from its own thread, for every buffer it needs.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    // Audio thread. Fills `frames` interleaved frames of `channels` channels.
    virtual void render(float* out, std::size_t frames, int channels,
                        const BufferTiming& timing) noexcept = 0;
    // Audio thread. Whether render() has anything but silence to give. A sink that can let its
    // stream run dry (a sound server) asks for nothing while this is false.
    virtual bool hasSound() const noexcept { return true; }
};

// Where rendered sound goes: a sound device, or a clock that consumes it silently.
// Every member is called on the UI thread.
class AudioSink {
public:
    virtual ~AudioSink() = default;

    // Attaches the target; from now until close(), render() may be called from the sink's own
    // thread. False when the sink cannot run.
    virtual bool open(RenderTarget& target) = 0;
    // Once this returns render() is not called again.
    virtual void close() = 0;

    virtual OutputFormat format() const = 0;
    // False once the device has gone; the output then carries on through a clock instead, and
    // comes back to the device when it is alive again.
    virtual bool alive() const = 0;

    // A sound is about to start: run, and play what render() gives next as soon as the device
    // can. Called after the target's hasSound() has turned true.
    virtual void wake() {}
    // Nothing has played for a while: stop running (and waking the machine) until wake().
    virtual void rest() {}

    // True when the sink can take back sound it has queued but not yet played; cut() then does
    // so. Sinks that cannot leave the fade-out to the output.
    virtual bool dropsQueuedSound() const { return false; }
    // The target's hasSound() has just turned false because the sound was stopped: what is still
    // queued of it goes, behind a fade of a few milliseconds, and the next sound follows the fade
    // at once. Returns once every render() call that began before it has returned.
    virtual void cut() {}

    // Returns once every render() call that began before it has returned. False when the sink
    // cannot tell; the output then waits for a buffer that began afterwards.
    virtual bool barrier() { return false; }
};

} // namespace audio
