#include "audio/DecodeSession.h"

#include <algorithm>
#include <chrono>
#include <span>

namespace audio {

namespace {

constexpr std::size_t blockFrames = 1024;
// How long the reader naps when the ring is full. The ring holds about a second, so a nap this
// long leaves most of it still queued when the reader wakes, while keeping the reader's
// wake-ups (and their cost to the machine) rare. A stop ends the nap at once.
constexpr auto fullRingNap = std::chrono::milliseconds(50);

} // namespace

std::unique_ptr<DecodeSession> DecodeSession::open(const std::string& path, OutputFormat format) {
    if (format.sampleRate <= 0 || format.channels < 1) {
        return nullptr;
    }
    auto input = DecodeInput::open(path);
    if (!input) {
        return nullptr;
    }
    auto mix = ChannelMix::make(input->channels(), input->channelPositions(), format.channels);
    if (!mix) {
        return nullptr;
    }
    std::optional<DecodeRateConverter> converter;
    if (input->sampleRate() != format.sampleRate) {
        converter =
            DecodeRateConverter::make(format.channels, input->sampleRate(), format.sampleRate);
        if (!converter) {
            return nullptr;
        }
    }

    std::unique_ptr<DecodeSession> session(
        new DecodeSession(std::move(*input), *mix, std::move(converter), format));

    // The first ~100 ms are decoded here, before anyone can read, so the output has audio the
    // moment the session is published, and a file that decodes to nothing is known before it
    // replaces anything. The ring holds far more than this, so priming never waits for room.
    const std::size_t primeSamples =
        static_cast<std::size_t>(format.sampleRate / 10) * session->outChannels_;
    while (!session->decodeDone_.load(std::memory_order_relaxed) &&
           session->ring_.readable() < primeSamples && session->step()) {
    }
    const bool allDecoded = session->decodeDone_.load(std::memory_order_relaxed);
    if (allDecoded && session->ring_.readable() == 0) {
        return nullptr;
    }
    if (!allDecoded) {
        // Starting the thread publishes everything priming wrote to the reader.
        session->reader_ = std::thread([raw = session.get()] { raw->run(); });
    }
    return session;
}

DecodeSession::DecodeSession(DecodeInput input, ChannelMix mix,
                             std::optional<DecodeRateConverter> converter, OutputFormat format)
    : input_(std::move(input)), mix_(mix), converter_(std::move(converter)),
      outChannels_(static_cast<std::size_t>(format.channels)),
      fileBlock_(blockFrames * static_cast<std::size_t>(input_.channels())),
      ring_(static_cast<std::size_t>(format.sampleRate) * outChannels_) {
    if (converter_) {
        mixed_.resize(blockFrames * outChannels_);
        pending_.resize(converter_->outputFramesFor(blockFrames) * outChannels_);
    } else {
        pending_.resize(blockFrames * outChannels_);
    }
}

DecodeSession::~DecodeSession() {
    {
        std::lock_guard lock(napMutex_);
        stop_.store(true, std::memory_order_release);
    }
    napEnd_.notify_all();
    if (reader_.joinable()) {
        reader_.join();
    }
}

std::size_t DecodeSession::read(float* out, std::size_t frames) noexcept {
    // The reader only ever pushes whole frames, so a pop of whole frames returns whole frames.
    return ring_.pop(std::span<float>(out, frames * outChannels_)) / outChannels_;
}

bool DecodeSession::finished() const noexcept {
    // Done first: once it reads true, every frame the reader will ever push is already visible,
    // so an empty ring really is the end rather than a reader that is about to push more.
    return decodeDone_.load(std::memory_order_acquire) && ring_.readable() == 0;
}

void DecodeSession::run() noexcept {
    while (!stop_.load(std::memory_order_acquire) && !decodeDone_.load(std::memory_order_relaxed)) {
        if (!step()) {
            std::unique_lock lock(napMutex_);
            napEnd_.wait_for(lock, fullRingNap,
                             [this] { return stop_.load(std::memory_order_acquire); });
        }
    }
}

bool DecodeSession::step() noexcept {
    if (pendingSent_ < pendingFrames_) {
        const std::size_t room = ring_.writable() / outChannels_;
        const std::size_t frames = std::min(room, pendingFrames_ - pendingSent_);
        if (frames == 0) {
            return false;
        }
        ring_.push(std::span<const float>(pending_.data() + pendingSent_ * outChannels_,
                                          frames * outChannels_));
        pendingSent_ += frames;
        return true;
    }
    pendingFrames_ = 0;
    pendingSent_ = 0;

    if (!converter_) {
        if (inputEnded_) {
            endOfAudio();
            return false;
        }
        pendingFrames_ = decodeBlock(pending_.data());
        return true;
    }

    if (mixedUsed_ == mixedFrames_ && !inputEnded_) {
        mixedFrames_ = decodeBlock(mixed_.data());
        mixedUsed_ = 0;
    }
    const auto converted =
        converter_->process(mixed_.data() + mixedUsed_ * outChannels_, mixedFrames_ - mixedUsed_,
                            inputEnded_, pending_.data(), pending_.size() / outChannels_);
    // With room for output, a call that neither takes input nor gives output means the filter
    // has drained after the end of input (or is stuck, which is treated the same).
    if (!converted || (converted->inputUsed == 0 && converted->outputMade == 0)) {
        endOfAudio();
        return false;
    }
    mixedUsed_ += converted->inputUsed;
    pendingFrames_ = converted->outputMade;
    return true;
}

std::size_t DecodeSession::decodeBlock(float* mixedOut) noexcept {
    const std::size_t frames = input_.read(fileBlock_.data(), blockFrames);
    // The first short read is the end, whatever the header claimed about the length.
    inputEnded_ = frames < blockFrames;
    mix_.apply(fileBlock_.data(), mixedOut, frames);
    return frames;
}

void DecodeSession::endOfAudio() noexcept {
    decodeDone_.store(true, std::memory_order_release);
}

} // namespace audio
