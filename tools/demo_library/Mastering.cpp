#include "Mastering.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Events.h"
#include "Filters.h"

namespace demo {

namespace {

constexpr double kFadeSeconds = 0.015;

std::vector<double> withoutOffset(const Sound& sound) {
    std::vector<double> out(sound.frames());
    DcBlocker dc(sound.rate);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = dc.process(sound.samples[i]);
    return out;
}

} // namespace

std::vector<float> master(const Sound& sound, int channels, double peakDb) {
    const std::vector<double> mono = withoutOffset(sound);
    const std::size_t frames = mono.size();
    const auto ch = static_cast<std::size_t>(channels);
    std::vector<double> mixed(frames * ch);
    // A fraction of a millisecond between the ears and a slight level offset give a stereo file
    // some width without changing what the sound is.
    const auto delay = static_cast<std::size_t>(0.0004 * sound.rate);
    for (std::size_t i = 0; i < frames; ++i) {
        for (std::size_t c = 0; c < ch; ++c) {
            if (c == 0 || ch == 1)
                mixed[i * ch + c] = mono[i] * (ch == 1 ? 1.0 : 0.9);
            else
                mixed[i * ch + c] = i >= delay ? mono[i - delay] : 0.0;
        }
    }
    // Faded after spreading, so the delayed channel ends in silence too.
    for (std::size_t i = 0; i < frames; ++i) {
        const double fade =
            gate(static_cast<double>(i) / sound.rate, sound.seconds(), kFadeSeconds);
        for (std::size_t c = 0; c < ch; ++c)
            mixed[i * ch + c] *= fade;
    }
    double peak = 0.0;
    for (double v : mixed)
        peak = std::max(peak, std::abs(v));
    const double gain = peak > 0.0 ? dbToGain(peakDb) / peak : 0.0;
    std::vector<float> out(mixed.size());
    std::transform(mixed.begin(), mixed.end(), out.begin(),
                   [gain](double v) { return static_cast<float>(v * gain); });
    return out;
}

} // namespace demo
