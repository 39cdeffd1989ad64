/*
 * Runs a thread that paces render() calls by the steady clock and discards the sound. open() first
 * closes any running thread, then starts one. close() clears running_ under the mutex, wakes the
 * thread and joins it. rest() makes the thread wait on the condition variable, and only wake() or
 * close() ends that wait.
 */
#include "audio/ClockSink.h"

namespace audio {

ClockSink::ClockSink(OutputFormat format, std::size_t bufferFrames)
    : format_(format), bufferFrames_(bufferFrames),
      buffer_(bufferFrames * static_cast<std::size_t>(format.channels)) {}

ClockSink::~ClockSink() {
    close();
}

bool ClockSink::open(RenderTarget& target) {
    close();
    {
        std::lock_guard lock(mutex_);
        running_ = true;
    }
    thread_ = std::thread([this, &target] { run(target); });
    return true;
}

void ClockSink::close() {
    {
        std::lock_guard lock(mutex_);
        running_ = false;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void ClockSink::wake() {
    {
        std::lock_guard lock(mutex_);
        resting_ = false;
    }
    changed_.notify_all();
}

void ClockSink::rest() {
    std::lock_guard lock(mutex_);
    resting_ = true;
}

void ClockSink::run(RenderTarget& target) {
    using namespace std::chrono;
    // The length of one buffer: 256 frames at 48000 Hz give about 5.33 ms.
    const auto period = duration_cast<steady_clock::duration>(
        duration<double>(static_cast<double>(bufferFrames_) / format_.sampleRate));
    auto due = steady_clock::now();
    std::unique_lock lock(mutex_);
    while (running_) {
        if (resting_) {
            changed_.wait(lock, [this] { return !running_ || !resting_; });
            // The clock restarts from now, so resting causes no burst of catch-up buffers.
            due = steady_clock::now();
            continue;
        }
        lock.unlock();
        // The time the buffer is due is stamped as when it is heard.
        const double at = duration<double>(due.time_since_epoch()).count();
        target.render(buffer_.data(), bufferFrames_, format_.channels,
                      BufferTiming{at, monotonicSeconds()});
        due += period;
        // After a long stall, pick up from now instead of rushing to catch up.
        if (steady_clock::now() > due + 10 * period) {
            due = steady_clock::now();
        }
        lock.lock();
        // Sleeps until the next buffer is due, and close() cuts the sleep short.
        changed_.wait_until(lock, due, [this] { return !running_; });
    }
}

} // namespace audio
