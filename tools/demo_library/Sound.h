#pragma once

#include <cstddef>
#include <vector>

namespace demo {

// A mono take under construction; recipes add into it, mastering finishes it.
struct Sound {
    Sound(double sampleRate, double seconds)
        : rate(sampleRate), samples(static_cast<std::size_t>(sampleRate * seconds + 0.5), 0.0f) {}

    std::size_t frames() const { return samples.size(); }
    double seconds() const { return static_cast<double>(samples.size()) / rate; }
    double nyquist() const { return 0.5 * rate; }
    std::size_t frameAt(double t) const {
        if (t <= 0.0)
            return 0;
        const auto f = static_cast<std::size_t>(t * rate);
        return f < samples.size() ? f : samples.size();
    }

    double rate;
    std::vector<float> samples;
};

} // namespace demo
