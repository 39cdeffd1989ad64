#pragma once

#include "audio/AudioSink.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// A device that throws its sound away and asks for the next buffer almost at once, about fifty
// times faster than real time, so that sounds end and loops come round while a test is still
// busy with other things. The timing it reports keeps step with what it has taken.
class FastSink final : public audio::AudioSink {
public:
    explicit FastSink(audio::OutputFormat format = {48000, 2}, std::size_t frames = 256)
        : format_(format), frames_(frames), buffer_(frames * format.channels) {}
    ~FastSink() override { close(); }

    bool open(audio::RenderTarget& target) override {
        running_ = true;
        thread_ = std::thread([this, &target] {
            while (running_) {
                const double t = audio::monotonicSeconds();
                target.render(buffer_.data(), frames_, format_.channels, {t, t});
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        });
        return true;
    }
    void close() override {
        running_ = false;
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    audio::OutputFormat format() const override { return format_; }
    bool alive() const override { return true; }

private:
    audio::OutputFormat format_;
    std::size_t frames_;
    std::vector<float> buffer_;
    std::atomic<bool> running_{false};
    std::thread thread_;
};
