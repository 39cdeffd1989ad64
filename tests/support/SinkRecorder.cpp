/*
 * Drives the PulseAudio command-line tools. defaultSink parses pactl output, and SinkRecorder runs
 * parec as a child on that sink's monitor, writing raw mono float32 to a file. finish stops the
 * child with SIGINT and reads the floats back, and the destructor kills a child that was never
 * finished. findSegments then splits the samples into loud stretches.
 */
#include "SinkRecorder.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace sink {
namespace {

std::string commandOutput(const char* command) {
    std::string out;
    // If popen fails, the result is an empty string.
    if (FILE* pipe = popen(command, "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            out.append(buffer, n);
        }
        pclose(pipe);
    }
    return out;
}

} // namespace

pid_t spawn(const std::vector<std::string>& argv) {
    const pid_t pid = fork();
    // The child sends its stdout and stderr to /dev/null. If execvp fails, it exits with 127. A
    // failed fork returns -1, which running() treats as not running.
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

SinkInfo defaultSink() {
    SinkInfo info;
    std::string name = commandOutput("pactl get-default-sink 2>/dev/null");
    // pactl ends its answer with a newline, which would otherwise spoil the comparison with the
    // sink list.
    while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) {
        name.pop_back();
    }
    info.name = name;
    std::istringstream sinks(commandOutput("pactl list sinks short 2>/dev/null"));
    for (std::string line; std::getline(sinks, line);) {
        std::istringstream fields(line);
        std::string index, sinkName, driver, format, channels, rate;
        fields >> index >> sinkName >> driver >> format >> channels >> rate;
        // The rate is the sixth column. It stays 0 when no line names the default sink.
        if (sinkName == name && rate.size() > 2) {
            info.rate = std::stoi(rate.substr(0, rate.size() - 2)); // "44100Hz"
        }
    }
    return info;
}

SinkRecorder::SinkRecorder(const std::string& file, int rate) : file_(file), rate_(rate) {
    const SinkInfo sink = defaultSink();
    pid_ = spawn({"parec", "-d", sink.name + ".monitor", "--rate=" + std::to_string(rate),
                  "--channels=1", "--format=float32le", "--raw", "--latency-msec=20", file_});
}

SinkRecorder::~SinkRecorder() {
    if (pid_ > 0) {
        // SIGKILL is sent only when finish was not called. The wait reaps the child.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool SinkRecorder::waitUntilRecording(double seconds) const {
    // For example, 1.5 s at 48000 Hz is 1.5 × 48000 × 4 = 288000 bytes. The poll below gives up
    // after 100 tries of 100 ms each.
    const auto wanted = static_cast<std::uintmax_t>(seconds * rate_ * sizeof(float));
    for (int i = 0; i < 100; ++i) {
        std::error_code error;
        if (std::filesystem::file_size(file_, error) >= wanted) {
            return true;
        }
        usleep(100000);
    }
    return false;
}

std::vector<float> SinkRecorder::finish() {
    if (pid_ > 0) {
        // SIGINT lets parec stop in its own way, and waiting for it means the file is complete
        // before it is read. Setting pid_ to -1 keeps the destructor from signalling again.
        kill(pid_, SIGINT);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    std::ifstream in(file_, std::ios::binary);
    std::vector<float> samples;
    float value = 0;
    // A trailing partial float is dropped.
    while (in.read(reinterpret_cast<char*>(&value), sizeof value)) {
        samples.push_back(value);
    }
    return samples;
}

std::vector<Segment> findSegments(const std::vector<float>& samples, float threshold,
                                  std::size_t minGap) {
    std::vector<Segment> segments;
    std::size_t quietRun = 0;
    bool inside = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // A sample whose magnitude exactly equals the threshold counts as quiet.
        const bool loud = samples[i] > threshold || samples[i] < -threshold;
        if (loud) {
            if (!inside) {
                segments.push_back({i, i + 1});
                inside = true;
            }
            // The end always sits one past the latest loud sample, so quiet samples at the tail
            // are never included.
            segments.back().end = i + 1;
            quietRun = 0;
        } else if (inside && ++quietRun >= minGap) {
            inside = false;
        }
    }
    return segments;
}

} // namespace sink
