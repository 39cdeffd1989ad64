#pragma once

#include "audio/AudioSink.h"
#include "audio/SentHistory.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct pa_context;
struct pa_mainloop_api;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;

namespace audio {

// How the program's stream shows in the desktop's volume mixer.
struct StreamIdentity {
    std::string applicationName; // "Pelorin Saltmere"
    std::string applicationId;   // the desktop entry's id
    std::string iconName;
};

// Playback through the desktop's sound server: PulseAudio itself, or PipeWire's pulse server.
//
// One stream, at the rate of the server's default sink, made when the server is reached and
// kept: corked while the program rests, uncorked at the next sound. The stream runs dry between
// sounds rather than being fed silence, so a new sound is never queued behind any; and a stop
// rewrites what the server holds of the old one (it keeps what was sent, SentHistory) as a fade
// of a few milliseconds followed by silence, so nothing of it goes on and nothing clicks.
//
// A server that goes away leaves the sink not alive(); it tries again every second, on its own
// thread, and is alive again once the server (or a sink to play on) is back. The sink also
// follows the server to a new default sink of another rate between sounds.
//
// Sound is rendered on libpulse's own main loop thread, as the server asks for it, and by the UI
// thread for the first buffer of each sound, which is written at once rather than after that
// thread has woken. Either does so holding the loop's lock, so render() never runs twice at once.
// The UI thread takes the lock for the few calls it makes (wake, rest, cut), never for long.
class PulseSink final : public AudioSink {
public:
    // Connects to the server named by the usual means (PULSE_SERVER, the session's runtime
    // folder) and makes the stream. Null when no server answers within `patience`; never starts
    // a server.
    static std::unique_ptr<PulseSink> connect(const StreamIdentity& identity,
                                              std::chrono::milliseconds patience);
    ~PulseSink() override;
    PulseSink(const PulseSink&) = delete;
    PulseSink& operator=(const PulseSink&) = delete;

    bool open(RenderTarget& target) override;
    void close() override;
    OutputFormat format() const override;
    bool alive() const override { return streamReady_.load(std::memory_order_acquire); }
    void wake() override;
    void rest() override;
    bool dropsQueuedSound() const override { return true; }
    void cut() override;
    bool barrier() override;

    // Times the server found the stream empty while it played.
    std::uint64_t underflows() const { return underflows_.load(std::memory_order_relaxed); }

private:
    explicit PulseSink(StreamIdentity identity);

    bool start(std::chrono::milliseconds patience);
    // Everything below runs on the main loop thread, or with its lock held.
    bool waitUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point until);
    void connectContext();
    void dropContext();
    void retryLater();
    void askDefaultSink();
    void useSinkRate(int rate);
    void makeStream(int rate);
    void dropStream();
    void fill(std::size_t bytes);
    BufferTiming timingAt(std::uint64_t frame, double now) const;
    // The first frame the server will still take a rewrite of.
    std::uint64_t firstRewritable() const;
    std::uint64_t playingFrame() const;

    // The C callbacks, which reach the members above.
    struct Callbacks;
    friend struct Callbacks;

    const StreamIdentity identity_;
    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_mainloop_api* api_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_time_event* retry_ = nullptr;

    // Under the main loop's lock.
    RenderTarget* target_ = nullptr;
    bool corked_ = true;
    bool resting_ = true;
    int streamRate_ = 0;
    int wantedRate_ = 0; // the default sink's, when it differs from the stream's
    bool serverRewinds_ = true;
    bool refused_ = false; // the server would not have us, or went away before we were ready
    std::uint64_t written_ = 0; // frames sent, which is the server's write index
    // Where the next sound goes after a stop: just after the fade, over the silence behind it.
    std::optional<std::uint64_t> resumeAt_;
    SentHistory history_;
    std::vector<float> rewrite_;

    std::atomic<bool> streamReady_{false};
    std::atomic<int> rate_{0};
    std::atomic<std::uint64_t> underflows_{0};
};

} // namespace audio
