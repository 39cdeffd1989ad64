#pragma once

#include "audio/SampleSource.h"

#include <algorithm>
#include <atomic>
#include <vector>

// A source that plays a fixed list of stereo frames, and can be rewound.
class FakeSource final : public audio::SampleSource {
public:
    explicit FakeSource(std::vector<float> stereo) : samples_(std::move(stereo)) {}

    // Frames whose left and right both read value(i) for frame i.
    template <typename F> static FakeSource frames(std::size_t count, F value) {
        std::vector<float> s;
        for (std::size_t i = 0; i < count; ++i) {
            s.push_back(value(i));
            s.push_back(value(i));
        }
        return FakeSource(std::move(s));
    }

    void rewind() { position_ = 0; }

    std::size_t read(float* out, std::size_t frames) noexcept override {
        const std::size_t at = position_;
        const std::size_t n = std::min(frames, samples_.size() / 2 - at);
        std::copy_n(samples_.begin() + at * 2, n * 2, out);
        position_ = at + n;
        return n;
    }
    bool finished() const noexcept override { return position_ * 2 >= samples_.size(); }

private:
    std::vector<float> samples_;
    std::atomic<std::size_t> position_{0};
};
