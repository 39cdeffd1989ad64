/*
 * Keeps a ring of the frames last sent, indexed by stream frame, so a stop can rebuild queued
 * audio as a short fade; record() keeps the held span [begin_, end_) contiguous and fadeOut() only
 * reads it.
 */
#include "audio/SentHistory.h"

#include <algorithm>

namespace audio {

SentHistory::SentHistory(std::size_t frames, int channels)
    : samples_(frames * static_cast<std::size_t>(channels)), capacity_(frames),
      channels_(channels) {}

void SentHistory::clear() {
    begin_ = end_ = 0;
}

bool SentHistory::holds(std::uint64_t frame) const {
    return frame >= begin_ && frame < end_;
}

void SentHistory::record(std::uint64_t at, std::span<const float> samples) {
    const auto ch = static_cast<std::size_t>(channels_);
    const std::size_t frames = samples.size() / ch;
    if (capacity_ == 0 || frames == 0) {
        return;
    }
    // A rewrite keeps what came before it; a jump forward, or back past everything held,
    // leaves nothing that joins on.
    if (at != end_) {
        // For example, with capacity 4 holding [2,6), recording 3 frames at 4 drops end_ to 4,
        // writes frames 4..6 into slots 0..2, sets end_ to 7 and raises begin_ to 3.
        if (at < begin_ || at > end_) {
            begin_ = at;
        }
        end_ = at;
    }
    for (std::size_t f = 0; f < frames; ++f) {
        const std::size_t slot = static_cast<std::size_t>((at + f) % capacity_) * ch;
        std::copy_n(samples.data() + f * ch, ch, samples_.data() + slot);
    }
    end_ = at + frames;
    begin_ = std::max(begin_, end_ > capacity_ ? end_ - capacity_ : 0);
}

void SentHistory::fadeOut(std::uint64_t from, std::size_t fadeFrames,
                          std::span<float> out) const {
    const auto ch = static_cast<std::size_t>(channels_);
    const std::size_t frames = out.size() / ch;
    std::fill(out.begin(), out.end(), 0.0f);
    const std::size_t fade = std::min(fadeFrames, frames);
    // Stops at the first frame not held, so everything after a gap stays at the zeros filled
    // above.
    for (std::size_t f = 0; f < fade && holds(from + f); ++f) {
        // With a fade of 3 the gains are 0.75, 0.5 and 0.25, so the fade never reaches 1 or 0
        // inside itself.
        const float gain = 1.0f - static_cast<float>(f + 1) / static_cast<float>(fade + 1);
        const std::size_t slot = static_cast<std::size_t>((from + f) % capacity_) * ch;
        for (std::size_t c = 0; c < ch; ++c) {
            out[f * ch + c] = samples_[slot + c] * gain;
        }
    }
}

} // namespace audio
