#pragma once

#include "audio/AudioSink.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

// A sink for tests: paced by the clock like a device, it keeps every frame it is given.
// It can also refuse to open, or die part way, as real devices do.
class CaptureSink final : public audio::AudioSink {
public:
    explicit CaptureSink(audio::OutputFormat format = {48000, 2}, std::size_t frames = 128)
        : format_(format), frames_(frames), buffer_(frames * format.channels) {}
    ~CaptureSink() override { close(); }

    bool failToOpen = false;

    bool open(audio::RenderTarget& target) override {
        if (failToOpen) {
            return false;
        }
        running_ = true;
        thread_ = std::thread([this, &target] { run(target); });
        return true;
    }
    void close() override {
        running_ = false;
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    audio::OutputFormat format() const override { return format_; }
    bool alive() const override { return !dead_; }

    // The device stops asking for sound and says it is gone.
    void die() {
        dead_ = true;
        close();
    }

    std::vector<float> captured() const {
        std::lock_guard lock(mutex_);
        return captured_;
    }

private:
    void run(audio::RenderTarget& target) {
        const auto period = std::chrono::duration<double>(double(frames_) / format_.sampleRate);
        auto due = std::chrono::steady_clock::now();
        while (running_) {
            const double t = audio::monotonicSeconds();
            target.render(buffer_.data(), frames_, format_.channels, {t, t});
            {
                std::lock_guard lock(mutex_);
                captured_.insert(captured_.end(), buffer_.begin(), buffer_.end());
            }
            due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            std::this_thread::sleep_until(due);
        }
    }

    audio::OutputFormat format_;
    std::size_t frames_;
    std::vector<float> buffer_;
    std::atomic<bool> running_{false};
    std::atomic<bool> dead_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<float> captured_;
};
