#include "audio/WaveOutput.h"

#include "audio/ClockSink.h"
#include "audio/VolumeStage.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace audio {
namespace {

// How often the UI thread looks for the end of the data while playing: closely once the source
// has all its remaining frames in memory, so the buttons follow the end within a few
// milliseconds; rarely before that, when only joins of a looping file and the device's health
// need watching.
constexpr int kCloseWatchMs = 4;
constexpr int kDistantWatchMs = 50;
// How long to wait for a sink without a barrier of its own to serve a buffer. A device held up
// longer than this is not waited for: render() checks what it may do at its start, so it cannot
// go on playing a stopped sound, whenever it comes back.
constexpr auto kBufferPatience = std::chrono::milliseconds(250);

} // namespace

WaveOutput::WaveOutput(SampleSource& input, VolumeStage& volume, std::unique_ptr<AudioSink> device,
                       QObject* parent)
    : QObject(parent), input_(input), volume_(volume), device_(std::move(device)) {
    watch_.setTimerType(Qt::PreciseTimer);
    connect(&watch_, &QTimer::timeout, this, &WaveOutput::checkWhilePlaying);
    restTimer_.setSingleShot(true);
    connect(&restTimer_, &QTimer::timeout, this, &WaveOutput::rest);
    if (device_) {
        switchTo(device_.get());
    } else {
        switchToClock();
    }
}

WaveOutput::~WaveOutput() {
    if (sink_ != nullptr) {
        sink_->close();
    }
}

OutputFormat WaveOutput::format() const {
    return sink_->format();
}

bool WaveOutput::onDevice() const {
    return sink_ != nullptr && sink_ == device_.get();
}

void WaveOutput::switchTo(AudioSink* sink) {
    if (sink_ != nullptr) {
        sink_->close();
    }
    sink_ = nullptr;
    const OutputFormat format = sink->format();
    fadeFrames_ = static_cast<std::size_t>(kFadeSeconds * std::max(format.sampleRate, 1));
    if (sink->open(*this)) {
        sink_ = sink;
        return;
    }
    switchToClock();
}

void WaveOutput::switchToClock() {
    // The clock keeps the device's format, so a sound already decoded for it plays on unchanged.
    const OutputFormat last = sink_ ? sink_->format() : device_ ? device_->format() : OutputFormat{};
    if (sink_ != nullptr) {
        sink_->close();
        sink_ = nullptr;
    }
    clock_ = std::make_unique<ClockSink>(last.sampleRate > 0 && last.channels > 0 ? last
                                                                                 : OutputFormat{});
    fadeFrames_ = static_cast<std::size_t>(kFadeSeconds * clock_->format().sampleRate);
    clock_->open(*this);
    sink_ = clock_.get();
    if (playing_) {
        sink_->wake();
    } else {
        sink_->rest();
    }
}

void WaveOutput::useDevice(std::unique_ptr<AudioSink> device) {
    if (!device || playing_) {
        return;
    }
    if (onDevice()) {
        sink_->close();
        sink_ = nullptr;
    }
    device_ = std::move(device);
    settle();
    if (!onDevice() && sink_ == nullptr) {
        switchToClock();
    }
}

void WaveOutput::settle() {
    if (playing_) {
        return;
    }
    if (onDevice()) {
        if (!device_->alive()) {
            switchToClock();
        }
    } else if (device_ && device_->alive()) {
        switchTo(device_.get());
    }
}

void WaveOutput::start() {
    if (playing_) {
        return;
    }
    if (atJoin_) {
        // The audio has already run on into the next pass; letting it go on is the restart.
        playing_ = true;
        emit started();
        return;
    }
    if (onDevice() && !sink_->alive()) {
        switchToClock();
    }
    restTimer_.stop();
    reachedEnd_.store(false);
    fadeOut_.store(false);
    joinsHandled_ = joinsRendered_.load(std::memory_order_acquire);
    volume_.jumpToLevel();
    input_.setStreaming(true);
    play_.store(true, std::memory_order_release);
    sink_->wake();
    playing_ = true;
    watch_.start(input_.allQueued() ? kCloseWatchMs : kDistantWatchMs);
    emit started();
}

void WaveOutput::stop() {
    if (!playing_) {
        return;
    }
    silence();
    playing_ = false;
    watch_.stop();
    reachedEnd_.store(false);
    restTimer_.start(kRestAfterMs);
    emit stopped();
}

void WaveOutput::prepare() {
    if (!atJoin_) {
        reachedEnd_.store(false);
    }
}

void WaveOutput::silence() {
    play_.store(false, std::memory_order_release);
    if (sink_->dropsQueuedSound()) {
        sink_->cut();
    } else {
        // The next buffer fades the sound out; it is done once that buffer has been rendered.
        fadeOut_.store(true, std::memory_order_release);
        waitForAudioThread();
    }
    input_.setStreaming(false);
}

void WaveOutput::waitForAudioThread() {
    if (sink_->barrier()) {
        return;
    }
    // Wait for one buffer that began after the request to finish: after that the audio thread
    // has seen it.
    const std::uint64_t epoch = requestEpoch_.fetch_add(1) + 1;
    const auto deadline = std::chrono::steady_clock::now() + kBufferPatience;
    while (servedEpoch_.load(std::memory_order_acquire) < epoch &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void WaveOutput::rest() {
    if (!playing_) {
        sink_->rest();
    }
}

void WaveOutput::checkWhilePlaying() {
    if (onDevice() && !sink_->alive()) {
        switchToClock();
    }
    if (watch_.interval() != kCloseWatchMs && input_.allQueued()) {
        watch_.setInterval(kCloseWatchMs);
    }
    passJoins();
    if (playing_ && reachedEnd_.load(std::memory_order_acquire)) {
        endOfData();
    }
}

void WaveOutput::passJoins() {
    while (playing_ && joinsHandled_ < joinsRendered_.load(std::memory_order_acquire)) {
        ++joinsHandled_;
        atJoin_ = true;
        playing_ = false;
        emit stopped();
        atJoin_ = false;
        if (!playing_) {
            // Nobody let it go on, so what already plays of the next pass stops here.
            silence();
            watch_.stop();
            reachedEnd_.store(false);
            restTimer_.start(kRestAfterMs);
            return;
        }
    }
}

void WaveOutput::endOfData() {
    play_.store(false, std::memory_order_release);
    // The notification lets handlers restart at once, which resets the volume stage; the audio
    // thread must be out of it first.
    waitForAudioThread();
    input_.setStreaming(false);
    playing_ = false;
    watch_.stop();
    reachedEnd_.store(false);
    restTimer_.start(kRestAfterMs);
    emit stopped();
}

std::uint64_t WaveOutput::heardIndex() const {
    return audio::heardIndex(tap_.latest(), tap_.written(), monotonicSeconds(),
                             sink_->format().sampleRate);
}

bool WaveOutput::hasSound() const noexcept {
    return (play_.load(std::memory_order_acquire) && !reachedEnd_.load(std::memory_order_acquire)) ||
           fadeOut_.load(std::memory_order_acquire);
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
        // Announced only once this buffer is done with the volume stage and the tap. A new
        // source counts its joins from nought.
        const std::uint64_t joins = input_.joinsCrossed();
        if (joins != sourceJoins_) {
            if (joins > sourceJoins_) {
                joinsRendered_.fetch_add(joins - sourceJoins_, std::memory_order_release);
            }
            sourceJoins_ = joins;
        }
        if (ended) {
            reachedEnd_.store(true, std::memory_order_release);
        }
    } else if (fadeOut_.exchange(false, std::memory_order_acq_rel)) {
        // A stop on a sink that cannot take back what it queued: the sound goes on for a few
        // milliseconds, falling to nothing, instead of breaking off.
        const std::size_t fade = std::min(frames, fadeFrames_);
        const std::size_t got = input_.read(out, fade);
        for (std::size_t f = 0; f < got; ++f) {
            const float gain = 1.0f - static_cast<float>(f + 1) / static_cast<float>(fade + 1);
            for (int c = 0; c < channels; ++c) {
                out[f * static_cast<std::size_t>(channels) + c] *= gain;
            }
        }
        std::fill(out + got * static_cast<std::size_t>(channels), out + samples, 0.0f);
        volume_.process(out, frames, channels);
        tap_.write(out, frames, channels, timing);
    } else {
        std::fill(out, out + samples, 0.0f);
    }
    servedEpoch_.store(epoch, std::memory_order_release);
}

} // namespace audio
