#pragma once

#include "audio/ChannelMix.h"
#include "audio/DecodeInput.h"
#include "audio/DecodeRateConverter.h"
#include "audio/SampleSource.h"
#include "audio/SpscRing.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace audio {

// One pass through one file: a reader thread decodes, mixes and rate-converts ahead of the
// output into a ring of about a second of audio, so memory stays the same however long the file
// is. Playing the file again means a new session.
class DecodeSession {
public:
    // Opens `path` and decodes its first ~100 ms before returning, so output can start at once.
    // Nothing when the file is refused or holds no audio at all.
    static std::unique_ptr<DecodeSession> open(const std::string& path, OutputFormat format);

    ~DecodeSession();
    DecodeSession(const DecodeSession&) = delete;
    DecodeSession& operator=(const DecodeSession&) = delete;

    int fileSampleRate() const { return input_.sampleRate(); }
    int fileChannels() const { return input_.channels(); }

    // The one consumer thread. Whole output frames only.
    std::size_t read(float* out, std::size_t frames) noexcept;
    // Any thread.
    bool finished() const noexcept;
    // Any thread. Nothing has been read yet: the next read starts at the first frame.
    bool untouched() const noexcept { return ring_.taken() == 0; }
    // The reader has decoded the last frame; what is left is in the ring.
    bool allQueued() const noexcept { return decodeDone_.load(std::memory_order_acquire); }

private:
    DecodeSession(DecodeInput input, ChannelMix mix, std::optional<DecodeRateConverter> converter,
                  OutputFormat format);

    // Moves the pipeline one block forward. False when it could not: the ring is full or the
    // audio has ended.
    bool step() noexcept;
    std::size_t decodeBlock(float* mixedOut) noexcept;
    void endOfAudio() noexcept;
    void run() noexcept;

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

    SpscRing<float> ring_;
    std::atomic<bool> decodeDone_{false};
    std::atomic<bool> stop_{false};
    std::mutex napMutex_; // reader and UI thread only, never the audio thread
    std::condition_variable napEnd_;
    std::thread reader_;
};

} // namespace audio
