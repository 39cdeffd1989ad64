#pragma once

#include <cstddef>
#include <memory>
#include <optional>

struct SRC_STATE_tag;

namespace audio {

// Streaming sample-rate conversion of interleaved float frames, fed one block at a time.
class DecodeRateConverter {
public:
    // Nothing when libsamplerate cannot convert between the two rates.
    static std::optional<DecodeRateConverter> make(int channels, int fromRate, int toRate);

    // Output room that takes a block of `inputFrames` input frames in one call.
    std::size_t outputFramesFor(std::size_t inputFrames) const;

    struct Step {
        std::size_t inputUsed = 0;
        std::size_t outputMade = 0;
    };
    // Converts what fits in `out`. Once `endOfInput` is set it stays set, and calls continue with
    // no more input until one makes no output: that drains the filter. Nothing on a library
    // error.
    std::optional<Step> process(const float* in, std::size_t inputFrames, bool endOfInput,
                                float* out, std::size_t outputFrames) noexcept;
    // Forgets all input, for a new stream from its start. False on a library error.
    bool reset() noexcept;

private:
    struct Deleter {
        void operator()(SRC_STATE_tag* state) const noexcept;
    };

    DecodeRateConverter() = default;

    std::unique_ptr<SRC_STATE_tag, Deleter> state_;
    double ratio_ = 1.0;
};

} // namespace audio
