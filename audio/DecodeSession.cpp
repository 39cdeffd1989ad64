#include "audio/DecodeSession.h"

#include <algorithm>
#include <chrono>
#include <span>

namespace audio {

namespace {

constexpr std::size_t blockFrames = 1024;
// Joins the reader may be ahead of the consumer: a recording shorter than a ring's worth of
// audio loops many times within it.
constexpr std::size_t maxJoinsAhead = 256;
// How long the reader naps when the ring is full. The ring holds about a second, so a nap this
// long leaves most of it still queued when the reader wakes, while keeping the reader's wake-ups
// (and their cost to the machine) rare. A nap after which nothing has been taken is twice as
// long as the one before, and past the longest the reader sleeps until told the output pulls
// again: a file loaded and left alone costs nothing.
constexpr auto fullRingNap = std::chrono::milliseconds(50);
constexpr auto longestNap = std::chrono::milliseconds(1600);

} // namespace

std::unique_ptr<DecodeSession> DecodeSession::open(const std::string& path, OutputFormat format,
                                                   bool loop) {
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
        new DecodeSession(std::move(*input), *mix, std::move(converter), format, loop));

    // The first ~80 ms are decoded here, before anyone can read, so the output has audio the
    // moment the session is published (a sound server takes up to 60 ms in its first request),
    // and a file that decodes to nothing is known before it replaces anything. The ring holds
    // far more than this, so priming never waits for room.
    const std::size_t primeSamples =
        static_cast<std::size_t>(format.sampleRate * 2 / 25) * session->outChannels_;
    while (session->ring_.readable() < primeSamples && session->step()) {
    }
    if (session->ring_.readable() == 0) {
        return nullptr;
    }
    // Starting the thread publishes everything priming wrote to the reader.
    session->reader_ = std::thread([raw = session.get()] { raw->run(); });
    return session;
}

DecodeSession::DecodeSession(DecodeInput input, ChannelMix mix,
                             std::optional<DecodeRateConverter> converter, OutputFormat format,
                             bool loop)
    : input_(std::move(input)), mix_(mix), converter_(std::move(converter)),
      outChannels_(static_cast<std::size_t>(format.channels)),
      fileBlock_(blockFrames * static_cast<std::size_t>(input_.channels())),
      ring_(static_cast<std::size_t>(format.sampleRate) * outChannels_), joins_(maxJoinsAhead),
      loop_(loop), nap_(fullRingNap) {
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

void DecodeSession::setLooping(bool loop) {
    {
        std::lock_guard lock(napMutex_);
        loop_.store(loop, std::memory_order_release);
    }
    napEnd_.notify_all();
}

void DecodeSession::wakeReader() {
    {
        std::lock_guard lock(napMutex_);
        ++wakeCalls_;
    }
    napEnd_.notify_all();
}

std::size_t DecodeSession::read(float* out, std::size_t frames) noexcept {
    std::size_t done = 0;
    while (done < frames) {
        if (!nextJoin_) {
            std::uint64_t join = 0;
            if (joins_.pop(std::span(&join, 1)) == 1) {
                nextJoin_ = join;
            }
        }
        if (nextJoin_ && framesTaken_ == *nextJoin_) {
            if (!loop_.load(std::memory_order_acquire)) {
                // Looping was given up during this pass: the data ends here.
                end_.store(kEndReached, std::memory_order_release);
                break;
            }
            nextJoin_.reset();
            joinsCrossed_.fetch_add(1, std::memory_order_release);
            continue;
        }
        std::size_t want = frames - done;
        if (nextJoin_) {
            want = std::min<std::size_t>(want, *nextJoin_ - framesTaken_);
        }
        // The reader only ever pushes whole frames, so a pop of whole frames returns whole
        // frames.
        const std::size_t got =
            ring_.pop(std::span<float>(out + done * outChannels_, want * outChannels_)) /
            outChannels_;
        framesTaken_ += got;
        done += got;
        if (got == want) {
            continue;
        }
        // The ring has run dry: either the decoder is behind, or this is the end.
        int end = end_.load(std::memory_order_acquire);
        if (end == kEndQueued && framesTaken_ == endAt_.load(std::memory_order_relaxed) &&
            !end_.compare_exchange_strong(end, kEndReached, std::memory_order_acq_rel)) {
            continue; // the reader went on into another pass just now
        }
        break;
    }
    return done;
}

bool DecodeSession::finished() const noexcept {
    // The end's position is written before the end is announced, so once kEndQueued reads true
    // endAt_ is the real end.
    const int end = end_.load(std::memory_order_acquire);
    return end == kEndReached ||
           (end == kEndQueued &&
            ring_.taken() == endAt_.load(std::memory_order_relaxed) * outChannels_);
}

bool DecodeSession::allQueued() const noexcept {
    return end_.load(std::memory_order_acquire) != kDecoding;
}

void DecodeSession::run() noexcept {
    while (!stopping()) {
        const int end = end_.load(std::memory_order_acquire);
        if (end == kEndReached) {
            return;
        }
        if (end == kDecoding && step()) {
            continue;
        }
        std::unique_lock lock(napMutex_);
        if (end_.load(std::memory_order_acquire) == kEndQueued) {
            // Stopped at the end; looping turned on before the consumer gets there goes on.
            if (cannotRewind_) {
                return;
            }
            napEnd_.wait(lock, [this] {
                return stopping() || loop_.load(std::memory_order_acquire);
            });
            lock.unlock();
            if (!stopping() && !continueAfterEnd()) {
                return;
            }
        } else {
            const std::size_t takenBefore = ring_.taken();
            const std::uint64_t calls = wakeCalls_;
            const auto woken = [&] { return stopping() || wakeCalls_ != calls; };
            if (nap_ > longestNap) {
                napEnd_.wait(lock, woken);
            } else {
                napEnd_.wait_for(lock, nap_, woken);
            }
            const bool pulled = ring_.taken() != takenBefore || wakeCalls_ != calls;
            nap_ = pulled ? fullRingNap : nap_ * 2;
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
        framesPushed_ += frames;
        return true;
    }
    pendingFrames_ = 0;
    pendingSent_ = 0;

    if (!converter_) {
        if (inputEnded_) {
            return endOfPass();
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
    if (!converted) {
        cannotRewind_ = true; // the converter is broken; do not go round again
        return endOfPass();
    }
    // With room for output, a call that neither takes input nor gives output means the filter
    // has drained after the end of input.
    if (converted->inputUsed == 0 && converted->outputMade == 0) {
        return endOfPass();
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

// Every frame of this pass is in the ring. Returns whether decoding goes on.
bool DecodeSession::endOfPass() noexcept {
    // A pass that gave nothing (a file emptied since it was opened) must not loop for ever.
    const bool passHadAudio = framesPushed_ > passStartedAt_;
    if (loop_.load(std::memory_order_acquire) && !cannotRewind_ && passHadAudio) {
        if (joins_.writable() == 0) {
            return false; // far enough ahead; try again after a nap
        }
        const std::uint64_t join = framesPushed_;
        if (startNextPass()) {
            joins_.push(std::span(&join, 1));
            return true;
        }
    }
    endAt_.store(framesPushed_, std::memory_order_relaxed);
    int decoding = kDecoding;
    end_.compare_exchange_strong(decoding, kEndQueued, std::memory_order_acq_rel);
    return false;
}

bool DecodeSession::startNextPass() noexcept {
    if (!input_.rewind() || (converter_ && !converter_->reset())) {
        cannotRewind_ = true;
        return false;
    }
    inputEnded_ = false;
    mixedFrames_ = 0;
    mixedUsed_ = 0;
    passStartedAt_ = framesPushed_;
    return true;
}

// Looping was turned on after the reader had stopped at the end. The join goes in first, so a
// consumer that finds the end taken from under it finds the join instead.
bool DecodeSession::continueAfterEnd() noexcept {
    if (!startNextPass() || joins_.writable() == 0) {
        return false;
    }
    const std::uint64_t join = endAt_.load(std::memory_order_relaxed);
    joins_.push(std::span(&join, 1));
    int queued = kEndQueued;
    return end_.compare_exchange_strong(queued, kDecoding, std::memory_order_acq_rel);
}

} // namespace audio
