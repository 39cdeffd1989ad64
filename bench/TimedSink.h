#pragma once

#include "audio/PortAudioSink.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <algorithm>
#include <memory>
#include <vector>

namespace bench {

// Wraps the real device sink and times every buffer the output renders for it, without
// touching the program's own code. The timing array is allocated up front, so the wrapper adds
// only two clock reads and a few stores to the audio thread.
class TimedSink final : public audio::AudioSink, private audio::RenderTarget {
public:
    explicit TimedSink(std::size_t bufferFrames = 256, std::size_t maxBuffers = 1 << 20)
        : inner_(std::make_unique<audio::PortAudioSink>(bufferFrames)), durationsNs_(maxBuffers) {}

    bool open(audio::RenderTarget& target) override {
        target_ = &target;
        return inner_->open(*this);
    }
    void close() override { inner_->close(); }
    audio::OutputFormat format() const override { return inner_->format(); }
    bool alive() const override { return inner_->alive(); }
    void wake() override { inner_->wake(); }
    void rest() override { inner_->rest(); }

    std::size_t bufferFrames() const { return inner_->bufferFrames(); }
    double outputLatency() const { return inner_->outputLatency(); }

    std::uint64_t underflows() const { return inner_->underflows(); }

    // Forget the last loud buffer; firstLoudAt() then waits for the next one.
    void armLoudDetector() { firstLoudNs_.store(0); }
    // Steady-clock time (ns) at which the first non-silent buffer since arming was handed over.
    std::int64_t firstLoudAt() const { return firstLoudNs_.load(); }

    // Runs of silent frames between two stretches of sound (the gaps a loop leaves), in frames.
    std::vector<std::size_t> takeGaps() {
        const std::size_t end = std::min(gapCount_.load(), gaps_.size());
        std::vector<std::size_t> out(gaps_.begin(), gaps_.begin() + static_cast<long>(end));
        gapCount_.store(0);
        return out;
    }

    // Render durations in microseconds, in order, since the last call.
    std::vector<double> takeDurations() {
        const std::size_t end = count_.load();
        std::vector<double> out;
        for (std::size_t i = taken_; i < end && i < durationsNs_.size(); ++i) {
            out.push_back(durationsNs_[i] / 1000.0);
        }
        taken_ = end;
        return out;
    }

private:
    static std::int64_t nowNs() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    void render(float* out, std::size_t frames, int channels,
                const audio::BufferTiming& timing) noexcept override {
        const std::int64_t begin = nowNs();
        target_->render(out, frames, channels, timing);
        const std::int64_t end = nowNs();
        const std::size_t n = count_.load(std::memory_order_relaxed);
        if (n < durationsNs_.size()) {
            durationsNs_[n] = end - begin;
            count_.store(n + 1, std::memory_order_release);
        }
        for (std::size_t f = 0; f < frames; ++f) {
            bool loud = false;
            for (int c = 0; c < channels; ++c) {
                loud = loud || out[f * static_cast<std::size_t>(channels) + c] != 0.0f;
            }
            if (!loud) {
                ++silentRun_;
                continue;
            }
            if (heardSound_ && silentRun_ > 0) {
                const std::size_t n = gapCount_.load(std::memory_order_relaxed);
                if (n < gaps_.size()) {
                    gaps_[n] = silentRun_;
                    gapCount_.store(n + 1, std::memory_order_release);
                }
            }
            heardSound_ = true;
            silentRun_ = 0;
        }
        if (firstLoudNs_.load(std::memory_order_relaxed) == 0) {
            for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i) {
                if (out[i] != 0.0f) {
                    firstLoudNs_.store(end, std::memory_order_relaxed);
                    break;
                }
            }
        }
    }

    std::unique_ptr<audio::PortAudioSink> inner_;
    audio::RenderTarget* target_ = nullptr;
    std::vector<std::int64_t> durationsNs_;
    std::atomic<std::size_t> count_{0};
    std::size_t taken_ = 0;
    std::atomic<std::int64_t> firstLoudNs_{-1};
    std::vector<std::size_t> gaps_ = std::vector<std::size_t>(4096);
    std::atomic<std::size_t> gapCount_{0};
    std::size_t silentRun_ = 0; // audio thread only
    bool heardSound_ = false;   // audio thread only
};

} // namespace bench
