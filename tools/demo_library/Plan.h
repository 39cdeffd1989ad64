#pragma once

#include <cstdint>
#include <vector>

namespace demo {

enum class Encoding { Pcm16, Pcm24, Float32 };

struct FileFormat {
    int sampleRate;
    int channels;
    Encoding encoding;
};

// Everything that is decided about one recording before any sound is made.
struct RecordingPlan {
    int take;       // 1-based
    double seconds; // 1.5 .. 4
    double pitch;   // 0.8 .. 1.25
    double peakDb;  // -12 .. -3 dBFS
    FileFormat format;
    std::uint64_t seed;
};

// The recordings of the category on switch `switchNumber` (1-based); always the same for the
// same number.
std::vector<RecordingPlan> planRecordings(int switchNumber);

} // namespace demo
