#include "audio/ClockSink.h"

namespace audio {

ClockSink::ClockSink(OutputFormat format, std::size_t bufferFrames)
    : format_(format), bufferFrames_(bufferFrames), epoch_(std::chrono::steady_clock::now()),
      buffer_(bufferFrames * static_cast<std::size_t>(format.channels)) {}

ClockSink::~ClockSink() {
    close();
}

double ClockSink::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
}

bool ClockSink::open(RenderTarget& target) {
    close();
    running_.store(true);
    thread_ = std::thread([this, &target] { run(target); });
    return true;
}

void ClockSink::close() {
    running_.store(false);
    if (thread_.joinable()) {
        thread_.join();
    }
}

void ClockSink::run(RenderTarget& target) {
    using namespace std::chrono;
    const auto period = duration_cast<steady_clock::duration>(
        duration<double>(static_cast<double>(bufferFrames_) / format_.sampleRate));
    auto due = steady_clock::now();
    while (running_.load(std::memory_order_relaxed)) {
        const double at = duration<double>(due - epoch_).count();
        target.render(buffer_.data(), bufferFrames_, format_.channels, BufferTiming{at, now()});
        due += period;
        // After a long stall, pick up from now instead of rushing to catch up.
        if (steady_clock::now() > due + 10 * period) {
            due = steady_clock::now();
        }
        std::this_thread::sleep_until(due);
    }
}

} // namespace audio
