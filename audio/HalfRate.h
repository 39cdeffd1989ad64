#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace audio {

// Halves the rate of a stream of samples for display: a half-band low-pass filter, then every
// other sample. The filter passes up to 90% of the new rate's upper limit unchanged and keeps
// what lies above 110% of it at least 90 dB down, as far as the spectrogram's colours reach, so
// nothing from above folds back into view below 90%. Half of its taps are zero, which makes it a
// fraction of the cost of a general rate converter. Fed in chunks of any size.
class HalfRate {
public:
    HalfRate();

    // Appends the filtered, halved stream for `in` to `out`.
    void convert(std::span<const float> in, std::vector<float>& out);

private:
    std::vector<float> taps_;    // the non-zero ones away from the centre, nearest first
    std::size_t span_ = 0;       // samples the filter reaches over
    std::vector<float> history_; // the latest span_ samples, twice over (see convert())
    std::size_t next_ = 0;
    bool odd_ = false; // the next input sample is dropped after filtering
};

} // namespace audio
