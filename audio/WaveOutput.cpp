#include "audio/WaveOutput.h"

#include "audio/ClockSink.h"
#include "audio/VolumeStage.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace audio {
namespace {

// How often the UI thread looks for the end of the data while playing: closely once the source
// has all its remaining frames in memory, so a looping file restarts within about one device
// buffer; rarely before that, when only the device's health needs checking.
constexpr int kCloseWatchMs = 4;
constexpr int kDistantWatchMs = 50;

} // namespace

WaveOutput::WaveOutput(SampleSource& input, VolumeStage& volume, std::unique_ptr<AudioSink> device,
                       QObject* parent)
    : QObject(parent), input_(input), volume_(volume), sink_(std::move(device)) {
    watch_.setTimerType(Qt::PreciseTimer);
    connect(&watch_, &QTimer::timeout, this, &WaveOutput::checkWhilePlaying);
    if (!sink_ || !sink_->open(*this)) {
        fallBackToClock();
    }
}

WaveOutput::~WaveOutput() {
    sink_->close();
}

OutputFormat WaveOutput::format() const {
    return sink_->format();
}

void WaveOutput::fallBackToClock() {
    const OutputFormat format = sink_ ? sink_->format() : OutputFormat{};
    const std::size_t frames = sink_ ? sink_->bufferFrames() : 256;
    if (sink_) {
        sink_->close();
    }
    sink_ = std::make_unique<ClockSink>(format.sampleRate > 0 ? format : OutputFormat{}, frames);
    sink_->open(*this);
}

void WaveOutput::useDevice(std::unique_ptr<AudioSink> device) {
    if (playing_ || !device) {
        return;
    }
    sink_->close();
    sink_ = std::move(device);
    if (!sink_->open(*this)) {
        fallBackToClock();
    }
}

void WaveOutput::start() {
    if (playing_) {
        return;
    }
    if (!sink_->alive()) {
        fallBackToClock();
    }
    reachedEnd_.store(false);
    volume_.jumpToLevel(); // published to the audio thread by the store below
    play_.store(true, std::memory_order_release);
    playing_ = true;
    watch_.start(input_.allQueued() ? kCloseWatchMs : kDistantWatchMs);
    emit started();
}

void WaveOutput::stop() {
    if (!playing_) {
        return;
    }
    play_.store(false, std::memory_order_release);
    waitForAudioThread();
    playing_ = false;
    watch_.stop();
    reachedEnd_.store(false);
    emit stopped();
}

void WaveOutput::prepare() {
    reachedEnd_.store(false);
}

void WaveOutput::waitForAudioThread() {
    // Wait for one buffer that began after the request to finish: after that the audio thread
    // has seen it. A device that stops calling is replaced by the clock, which also ends the wait.
    const std::uint64_t epoch = requestEpoch_.fetch_add(1) + 1;
    const auto patience = std::chrono::milliseconds(200);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (servedEpoch_.load(std::memory_order_acquire) < epoch) {
        if (std::chrono::steady_clock::now() > deadline) {
            fallBackToClock();
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void WaveOutput::checkWhilePlaying() {
    if (!sink_->alive()) {
        fallBackToClock();
    }
    if (watch_.interval() != kCloseWatchMs && input_.allQueued()) {
        watch_.setInterval(kCloseWatchMs);
    }
    if (playing_ && reachedEnd_.load(std::memory_order_acquire)) {
        play_.store(false, std::memory_order_release);
        playing_ = false;
        watch_.stop();
        reachedEnd_.store(false);
        emit stopped();
    }
}

std::uint64_t WaveOutput::heardIndex() const {
    const OutputFormat format = sink_->format();
    return audio::heardIndex(tap_.latest(), tap_.written(), sink_->now(), format.sampleRate,
                             sink_->outputLatency(), sink_->bufferFrames());
}

void WaveOutput::render(float* out, std::size_t frames, int channels,
                        const BufferTiming& timing) noexcept {
    const std::uint64_t epoch = requestEpoch_.load(std::memory_order_acquire);
    const std::size_t samples = frames * static_cast<std::size_t>(channels);

    if (play_.load(std::memory_order_acquire) && !reachedEnd_.load(std::memory_order_relaxed)) {
        const std::size_t got = input_.read(out, frames);
        std::fill(out + got * static_cast<std::size_t>(channels), out + samples, 0.0f);
        const bool ended = got < frames && input_.finished();
        if (got < frames && !ended) {
            sourceUnderruns_.fetch_add(1, std::memory_order_relaxed);
        }
        volume_.process(out, frames, channels);
        tap_.write(out, frames, channels, timing);
        // Announced only once this buffer is done with the volume stage and the tap, so the UI
        // thread may restart at once.
        if (ended) {
            reachedEnd_.store(true, std::memory_order_release);
        }
    } else {
        std::fill(out, out + samples, 0.0f);
    }
    servedEpoch_.store(epoch, std::memory_order_release);
}

} // namespace audio
