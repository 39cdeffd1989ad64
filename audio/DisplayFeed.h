#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace audio {

class DisplayTap;
class HalfRate;

// Turns the tap's stream at the device rate into what the displays analyse: the samples up to
// the one being heard, converted to the oscilloscope and spectrum rate (44100 Hz) and to the
// spectrogram rate (22050 Hz). UI thread only.
class DisplayFeed {
public:
    static constexpr int kScopeRate = 44100;
    // Made from the scope's stream at half its rate, which costs far less than a second
    // conversion from the device's rate.
    static constexpr int kSpectrogramRate = kScopeRate / 2;

    explicit DisplayFeed(int deviceRate);
    ~DisplayFeed();

    // The rate of the samples the tap carries, which the conversions start from.
    int deviceRate() const { return deviceRate_; }

    // Takes everything the tap holds and advances up to `heardIndex` (a tap index).
    void advance(DisplayTap& tap, std::uint64_t heardIndex);
    // Forgets everything written so far: the next sound starts with a clean slate.
    void skipTo(DisplayTap& tap);

    // The latest `count` samples heard, at the scope rate (fewer at the very start).
    std::span<const float> latestScope(std::size_t count) const;
    // Samples at the spectrogram rate that arrived since the last call.
    std::vector<float> takeSpectrogram();

private:
    class RateConverter;

    void drain(DisplayTap& tap);

    int deviceRate_;
    std::unique_ptr<RateConverter> toScope_;
    std::unique_ptr<HalfRate> toSpectrogram_;
    std::vector<float> pending_;     // device-rate samples not yet heard
    std::uint64_t pendingStart_ = 0; // tap index of pending_[0]
    std::vector<float> scope_;       // recent scope-rate history, newest last
    std::vector<float> spectrogram_;
    std::vector<float> scratch_;
};

} // namespace audio
