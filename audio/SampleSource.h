#pragma once

#include <cstddef>
#include <cstdint>

namespace audio {

// The rate and channel count the output device runs at; sources deliver in this format.
struct OutputFormat {
    int sampleRate = 48000;
    int channels = 2;
    bool operator==(const OutputFormat&) const = default;
};

// Where the output pulls its samples from.
class SampleSource {
public:
    virtual ~SampleSource() = default;

    // Audio thread. Writes up to `frames` interleaved frames in the output format and returns how
    // many it wrote. Fewer than asked means the source has nothing more to give right now; check
    // finished() to tell the end of the data from a decoder that has fallen behind.
    // Never blocks, locks, allocates or touches files.
    virtual std::size_t read(float* out, std::size_t frames) noexcept = 0;

    // Audio thread as well as UI thread: true once every frame of the data has been read.
    virtual bool finished() const noexcept = 0;

    // UI thread: true once every frame still to come is already waiting in memory, so the end
    // of the data is near. Lets the output watch closely for the end only when it matters.
    virtual bool allQueued() const noexcept { return true; }

    // Audio thread as well as UI thread: how many times reads have run on from the end of the
    // data back into its first frame (a looping recording joined to itself), ever.
    virtual std::uint64_t joinsCrossed() const noexcept { return 0; }

    // UI thread: the output starts (true) or stops (false) pulling. A source that decodes ahead
    // may sleep while nothing pulls; one loaded while the output pulls is held back until the
    // next start, so a sound is never heard before the one that plays has been stopped.
    virtual void setStreaming(bool /*streaming*/) {}
};

} // namespace audio
