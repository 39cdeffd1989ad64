#pragma once

#include "audio/SampleSource.h"

#include <cstddef>

namespace audio {

// When a buffer handed to render() will be heard, in the sink's own time base (seconds).
struct BufferTiming {
    double dacTime = 0.0;      // the first frame reaches the converter
    double callbackTime = 0.0; // the callback was called
};

// What a sink calls, from its own thread, for every buffer it needs.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    // Audio thread. Fills `frames` interleaved frames of `channels` channels.
    virtual void render(float* out, std::size_t frames, int channels,
                        const BufferTiming& timing) noexcept = 0;
};

// Where rendered sound goes: a sound device, or a clock that consumes it silently.
// Every member is called on the UI thread.
class AudioSink {
public:
    virtual ~AudioSink() = default;

    // Starts calling target.render() from the sink's own thread. False when the sink cannot run.
    virtual bool open(RenderTarget& target) = 0;
    // Stops the thread; once this returns render() is not called again.
    virtual void close() = 0;

    virtual OutputFormat format() const = 0;
    virtual std::size_t bufferFrames() const = 0;
    // Seconds between a frame leaving render() and reaching the converter, as the sink reports.
    virtual double outputLatency() const = 0;
    // The current time in the time base of BufferTiming.
    virtual double now() const = 0;
    // False once the device has failed; the output then carries on through a clock instead.
    virtual bool alive() const = 0;
};

} // namespace audio
