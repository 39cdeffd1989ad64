#pragma once

#include "audio/SampleSource.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace audio {

class DecodeSession;

// A WAV recording as a sample source: decoded, mixed to the output's channels and converted to
// the output's rate on a reader thread of its own, a second or so ahead of the output.
//
// Threads: every member except read(), finished() and joinsCrossed() belongs to one thread (the
// UI thread). read() belongs to one audio thread; the other two may be called from either.
class WaveFile final : public SampleSource {
public:
    WaveFile();
    ~WaveFile() override;
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;

    // The format the output device runs at. Changing it re-opens the current file at its start.
    // A format with no channels or no positive rate is ignored.
    void setOutputFormat(OutputFormat format);
    OutputFormat outputFormat() const;

    // Loads the file as the new source, positioned at its start. The path's bytes go to the
    // C library as they are. A path that cannot be opened, is not a WAV (RIFF WAVE,
    // WAVE_FORMAT_EXTENSIBLE, RF64), has 0 or more than 8 channels, a rate outside
    // 8000..192000 Hz, a channel layout with no stereo fold (such as ambisonic) or yields no
    // audio frame at all leaves fileName() empty and the source silent and finished. The empty
    // string unloads.
    void setFileName(const std::string& path);
    const std::string& fileName() const;

    // Back to the first frame: the file is opened afresh; if it has gone meanwhile, it is
    // unloaded.
    void rewind();

    // Looping: the recording runs on from its last frame into its first, with nothing lost or
    // added at the join. Turned off during a pass, the data ends at that pass's end.
    void setLooping(bool loop);


    std::size_t read(float* out, std::size_t frames) noexcept override;
    bool finished() const noexcept override;
    bool allQueued() const noexcept override;
    std::uint64_t joinsCrossed() const noexcept override;
    void setStreaming(bool streaming) override;

    // The loaded file's own rate and channel count; 0 when nothing is loaded.
    int fileSampleRate() const;
    int fileChannels() const;

private:
    class SessionUse;
    void load(const std::string& path);
    void replaceSession(std::unique_ptr<DecodeSession> next);

    OutputFormat format_;
    bool loop_ = false;
    bool streaming_ = false;
    std::string fileName_;
    int fileSampleRate_ = 0;
    int fileChannels_ = 0;

    // The session the audio thread plays. Owned by this object; see replaceSession() for when
    // an old one may be deleted.
    std::atomic<DecodeSession*> live_{nullptr};
    // Threads currently between loading live_ and their last use of what they loaded.
    mutable std::atomic<int> users_{0};
    // A file loaded while the output pulls is not read until the output starts again.
    std::atomic<bool> heldBack_{false};
};

} // namespace audio
