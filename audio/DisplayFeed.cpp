/*
 * Converts the device-rate mono stream from a DisplayTap into the two display rates, releasing
 * only the samples up to the one being heard. drain() moves everything the tap holds into
 * pending_, whose first sample has tap index pendingStart_. advance() then converts the heard part
 * of pending_ to scope_ with libsamplerate, and passes only the scope samples just appended
 * through HalfRate into spectrogram_. skipTo() throws pending samples away and lines pendingStart_
 * up with the tap again.
 */
#include "audio/DisplayFeed.h"

#include "audio/DisplayTap.h"
#include "audio/HalfRate.h"

#include <samplerate.h>

#include <algorithm>

namespace audio {
namespace {
// Enough scope-rate history for the widest view, with room to trim in blocks.
constexpr std::size_t kScopeHistory = 4096;
// Size of scratch_; drain() keeps popping until a pop returns fewer than this.
constexpr std::size_t kDrainBlock = 4096;
} // namespace

// Streaming rate conversion for display purposes; a pass-through when the rates agree.
class DisplayFeed::RateConverter {
public:
    // For example, 48000 Hz to 44100 Hz gives a ratio of 0.91875.
    RateConverter(int from, int to) : ratio_(static_cast<double>(to) / from) {
        if (from != to) {
            int error = 0;
            state_ = src_new(SRC_SINC_FASTEST, 1, &error);
        }
    }
    ~RateConverter() {
        if (state_) {
            src_delete(state_);
        }
    }
    RateConverter(const RateConverter&) = delete;
    RateConverter& operator=(const RateConverter&) = delete;

    void convert(std::span<const float> in, std::vector<float>& out) {
        if (!state_) {
            out.insert(out.end(), in.begin(), in.end());
            return;
        }
        // Output slots sized from the ratio plus slack: 480 frames at 0.91875 make 441 + 64 = 505
        // slots, then trimmed to what was produced.
        const std::size_t room = static_cast<std::size_t>(in.size() * ratio_) + 64;
        const std::size_t at = out.size();
        out.resize(at + room);
        SRC_DATA data{};
        data.data_in = in.data();
        data.input_frames = static_cast<long>(in.size());
        data.data_out = out.data() + at;
        data.output_frames = static_cast<long>(room);
        data.src_ratio = ratio_;
        // A failed call produces nothing, so the resize below trims back to `at`.
        if (src_process(state_, &data) != 0) {
            data.output_frames_gen = 0;
        }
        out.resize(at + static_cast<std::size_t>(data.output_frames_gen));
    }

private:
    double ratio_;
    SRC_STATE* state_ = nullptr;
};

DisplayFeed::DisplayFeed(int deviceRate)
    : deviceRate_(deviceRate), toScope_(std::make_unique<RateConverter>(deviceRate, kScopeRate)),
      toSpectrogram_(std::make_unique<HalfRate>()),
      scratch_(kDrainBlock) {}

DisplayFeed::~DisplayFeed() = default;

void DisplayFeed::drain(DisplayTap& tap) {
    for (;;) {
        const std::size_t got = tap.drain(scratch_);
        pending_.insert(pending_.end(), scratch_.begin(), scratch_.begin() + got);
        // A short pop means the ring is empty.
        if (got < scratch_.size()) {
            return;
        }
    }
}

void DisplayFeed::skipTo(DisplayTap& tap) {
    drain(tap);
    // After the drain, tap.drained() is the index of the next sample to arrive, which becomes
    // pending_[0] once pending_ is cleared.
    pendingStart_ = tap.drained();
    pending_.clear();
}

void DisplayFeed::advance(DisplayTap& tap, std::uint64_t heardIndex) {
    drain(tap);
    // Nothing heard beyond what has already been converted.
    if (heardIndex <= pendingStart_) {
        return;
    }
    // Clamped to what is pending: with pendingStart_ 1000, heardIndex 1300 and 200 samples
    // pending, count is 200.
    const std::size_t count = static_cast<std::size_t>(
        std::min<std::uint64_t>(heardIndex - pendingStart_, pending_.size()));
    const std::span<const float> heard(pending_.data(), count);
    const std::size_t scopeBefore = scope_.size();
    toScope_->convert(heard, scope_);
    // Only the new scope samples go on, so trimming scope_ never affects the spectrogram stream.
    toSpectrogram_->convert(std::span(scope_).subspan(scopeBefore), spectrogram_);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
    pendingStart_ += count;

    // Trimming only once the history passes 8192 samples, back down to 4096, erases in large
    // blocks instead of on every call.
    if (scope_.size() > 2 * kScopeHistory) {
        scope_.erase(scope_.begin(), scope_.end() - kScopeHistory);
    }
}

// The span points into scope_ and is invalidated by the next advance().
std::span<const float> DisplayFeed::latestScope(std::size_t count) const {
    const std::size_t n = std::min(count, scope_.size());
    return {scope_.data() + scope_.size() - n, n};
}

std::vector<float> DisplayFeed::takeSpectrogram() {
    std::vector<float> taken;
    // Swapping hands over the samples and leaves spectrogram_ empty for the next batch.
    taken.swap(spectrogram_);
    return taken;
}

} // namespace audio
