#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace sink {

// Records what a sound server's default sink plays, from its monitor, with parec: mono float
// samples at the sink's rate, written to a file and read back once recording stops. The
// recording is a continuous stream on the sink's clock, so positions in it compare two sounds
// exactly, however late the recorder itself started.
class SinkRecorder {
public:
    // Starts recording the default sink's monitor. `rate` should be the sink's own rate.
    SinkRecorder(const std::string& file, int rate);
    ~SinkRecorder();
    SinkRecorder(const SinkRecorder&) = delete;
    SinkRecorder& operator=(const SinkRecorder&) = delete;

    bool running() const { return pid_ > 0; }
    // Waits until the recorder has written `seconds` of sound, or gives up after a while:
    // a recorder's first second may be lost.
    bool waitUntilRecording(double seconds) const;
    // Stops the recorder and reads what it wrote.
    std::vector<float> finish();
    int rate() const { return rate_; }

private:
    std::string file_;
    int rate_;
    pid_t pid_ = -1;
};

// A stretch of sound in a recording: samples [begin, end) with the first and the last sample
// louder than the threshold.
struct Segment {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Stretches of sound separated by at least `minGap` samples quieter than `threshold`.
std::vector<Segment> findSegments(const std::vector<float>& samples, float threshold,
                                  std::size_t minGap);

// The default sink's name and rate, as `pactl` reports them; rate 0 when no server answers.
struct SinkInfo {
    std::string name;
    int rate = 0;
};
SinkInfo defaultSink();

// Runs a command with its output discarded; returns its process id.
pid_t spawn(const std::vector<std::string>& argv);

} // namespace sink
