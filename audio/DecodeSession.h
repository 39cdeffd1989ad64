#pragma once

#include "audio/ChannelMix.h"
#include "audio/DecodeInput.h"
#include "audio/DecodeRateConverter.h"
#include "audio/SampleSource.h"
#include "audio/SpscRing.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace audio {

// One opened file on its way to the output: a reader thread decodes, mixes and rate-converts
// ahead of the output into a ring of about a second of audio, so memory stays the same however
// long the file is.
//
// Looping is done here, so that nothing is lost or added where a recording joins itself: while
// looping is on, the reader goes back to the first frame as soon as it has decoded the last one
// and notes where in the stream the join falls; the output reads straight across it. Whether a
// join is crossed is decided when the output gets there: looping turned off by then ends the
// data at the join. Playing the file again from the start means a new session.
class DecodeSession {
public:
    // Opens `path` and decodes its first ~80 ms before returning, so output can start at once.
    // Nothing when the file is refused or holds no audio at all.
    static std::unique_ptr<DecodeSession> open(const std::string& path, OutputFormat format,
                                               bool loop);

    ~DecodeSession();
    DecodeSession(const DecodeSession&) = delete;
    DecodeSession& operator=(const DecodeSession&) = delete;

    int fileSampleRate() const { return input_.sampleRate(); }
    int fileChannels() const { return input_.channels(); }

    // The one consumer thread. Whole output frames only.
    std::size_t read(float* out, std::size_t frames) noexcept;
    // Any thread.
    bool finished() const noexcept;
    // Any thread. The reader has decoded the last frame of a pass and stopped there; what is
    // left is in the ring.
    bool allQueued() const noexcept;
    // Any thread. Joins the consumer has read across.
    std::uint64_t joinsCrossed() const noexcept {
        return joinsCrossed_.load(std::memory_order_acquire);
    }

    // UI thread.
    void setLooping(bool loop);
    // UI thread. The output starts pulling: a reader that has slept through a long pause, its
    // ring full, gets going again.
    void wakeReader();

private:
    // Where the stream stands with its end.
    enum End : int {
        kDecoding,   // more is coming: the reader is decoding, or looping on
        kEndQueued,  // the reader stopped at the end of a pass, at endAt_
        kEndReached, // the consumer took the last frame; nothing more will be read
    };

    DecodeSession(DecodeInput input, ChannelMix mix, std::optional<DecodeRateConverter> converter,
                  OutputFormat format, bool loop);

    // Moves the pipeline one block forward. False when it could not: the ring or the list of
    // joins is full, or the data has ended.
    bool step() noexcept;
    std::size_t decodeBlock(float* mixedOut) noexcept;
    bool endOfPass() noexcept;
    bool startNextPass() noexcept;
    bool continueAfterEnd() noexcept;
    void run() noexcept;
    bool stopping() const noexcept { return stop_.load(std::memory_order_acquire); }

    DecodeInput input_;
    const ChannelMix mix_;
    std::optional<DecodeRateConverter> converter_;
    const std::size_t outChannels_;

    // Owned by whichever thread is decoding: the opening thread while priming, then the reader.
    std::vector<float> fileBlock_;
    std::vector<float> mixed_;
    std::size_t mixedFrames_ = 0;
    std::size_t mixedUsed_ = 0;
    std::vector<float> pending_;
    std::size_t pendingFrames_ = 0;
    std::size_t pendingSent_ = 0;
    bool inputEnded_ = false;
    bool cannotRewind_ = false;
    std::uint64_t framesPushed_ = 0;
    std::uint64_t passStartedAt_ = 0;

    // The consumer's own.
    std::uint64_t framesTaken_ = 0;
    std::optional<std::uint64_t> nextJoin_;

    SpscRing<float> ring_;
    // Stream positions (in frames) of the joins the reader has made and the consumer has not
    // reached yet, oldest first.
    SpscRing<std::uint64_t> joins_;
    std::atomic<int> end_{kDecoding};
    std::atomic<std::uint64_t> endAt_{0};
    std::atomic<std::uint64_t> joinsCrossed_{0};
    std::atomic<bool> loop_;
    std::atomic<bool> stop_{false};
    std::mutex napMutex_; // reader and UI thread only, never the audio thread
    std::condition_variable napEnd_;
    std::uint64_t wakeCalls_ = 0; // under napMutex_
    std::chrono::milliseconds nap_; // the reader's
    std::thread reader_;
};

} // namespace audio
