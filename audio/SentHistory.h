#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace audio {

// The last stretch of what was sent to a sound server, by the stream's own frame index, so a
// stop can rewrite what the server has queued but not yet played: the same samples fading to
// nothing, then silence. One thread at a time; allocates only when made.
class SentHistory {
public:
    SentHistory(std::size_t frames, int channels);

    // Frames [at, at + frames) were sent with these samples. Jumps back in the index (a rewrite)
    // are fine; the newest write of a frame wins.
    void record(std::uint64_t at, std::span<const float> samples);
    // Forgets everything, e.g. for a new stream whose index starts again at 0.
    void clear();

    // Fills `out` (whole frames) with what was sent from frame `from` on, faded from full to
    // nothing over the first `fadeFrames` frames, and silence after them. Frames the history no
    // longer holds (or never held) fade from silence, that is, stay silent.
    void fadeOut(std::uint64_t from, std::size_t fadeFrames, std::span<float> out) const;

    int channels() const { return channels_; }

private:
    bool holds(std::uint64_t frame) const;

    std::vector<float> samples_;
    std::size_t capacity_; // frames
    int channels_;
    std::uint64_t end_ = 0;   // one past the newest frame recorded
    std::uint64_t begin_ = 0; // the oldest frame still held
};

} // namespace audio
