#include "audio/PulseSink.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace audio {
namespace {

constexpr int kChannels = 2;
constexpr std::size_t kFrameBytes = sizeof(float) * kChannels;
// The whole delay we ask of the server, and how much it may ask for at a time. Neither decides
// how soon a sound starts or stops (the first buffer goes at once, a stop rewrites the queue),
// nor what the displays show when (they follow the server's timing). Long enough that a busy
// machine without real-time scheduling does not run the stream dry; requests far enough apart
// that the audio thread wakes some 50 times a second.
constexpr pa_usec_t kTargetLatencyUs = 60'000;
constexpr pa_usec_t kRequestUs = 20'000;
// A stop rewrites the queue from this far beyond the frame being heard: the server may already
// have handed that much to its device, past recall. A server that cannot rewind has consumed up
// to its read index; the rewrite starts this far beyond that.
constexpr double kRewriteMarginSeconds = 0.010;
constexpr double kReadIndexMarginSeconds = 0.003;
// How long a stop takes to fade to nothing.
constexpr double kFadeSeconds = 0.004;
// How long to wait before trying a server (or a sink) that went away again.
constexpr pa_usec_t kRetryUs = 1'000'000;
// What is sent is kept this long, more than the server ever holds of it.
constexpr double kHistorySeconds = 1.0;
constexpr int kHistoryRate = 192000;
constexpr std::size_t kMostFramesPerWrite = 4096;

void unref(pa_operation* operation) {
    if (operation != nullptr) {
        pa_operation_unref(operation);
    }
}

timeval wallClockIn(std::chrono::steady_clock::duration wait) {
    timeval tv{};
    pa_gettimeofday(&tv);
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(wait).count();
    pa_timeval_add(&tv, static_cast<pa_usec_t>(std::max<long long>(us, 0)));
    return tv;
}

} // namespace

struct PulseSink::Callbacks {
    static void contextState(pa_context* context, void* data) {
        auto* self = static_cast<PulseSink*>(data);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            pa_context_set_subscribe_callback(context, serverEvent, self);
            unref(pa_context_subscribe(
                context,
                static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SERVER |
                                                    PA_SUBSCRIPTION_MASK_SINK),
                nullptr, nullptr));
            self->askDefaultSink();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            self->refused_ = true;
            self->dropStream();
            self->dropContext();
            self->retryLater();
            break;
        default:
            break;
        }
        pa_threaded_mainloop_signal(self->mainloop_, 0);
    }

    static void streamState(pa_stream* stream, void* data) {
        auto* self = static_cast<PulseSink*>(data);
        if (stream != self->stream_) {
            return;
        }
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            self->rate_.store(self->streamRate_, std::memory_order_relaxed);
            self->streamReady_.store(true, std::memory_order_release);
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            // The sink went away with no other to move to, or the server would not have us.
            self->refused_ = true;
            self->dropStream();
            self->retryLater();
            break;
        default:
            break;
        }
        pa_threaded_mainloop_signal(self->mainloop_, 0);
    }

    static void writable(pa_stream*, std::size_t bytes, void* data) {
        static_cast<PulseSink*>(data)->fill(bytes);
    }

    static void underflow(pa_stream*, void* data) {
        auto* self = static_cast<PulseSink*>(data);
        // Running dry between sounds is how the stream idles; only a sound cut short counts.
        if (self->target_ != nullptr && self->target_->hasSound()) {
            self->underflows_.fetch_add(1, std::memory_order_relaxed);
        }
    }

    static void retry(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* data) {
        auto* self = static_cast<PulseSink*>(data);
        api->time_free(event);
        self->retry_ = nullptr;
        if (self->context_ == nullptr) {
            self->connectContext();
        } else if (pa_context_get_state(self->context_) == PA_CONTEXT_READY &&
                   self->stream_ == nullptr) {
            self->askDefaultSink();
        }
    }

    static void serverEvent(pa_context*, pa_subscription_event_type_t, std::uint32_t,
                            void* data) {
        // The default sink may have changed, or changed its rate (PulseAudio moves an idle sink
        // between its two rates to suit the streams that come), and with it the rate to play at.
        static_cast<PulseSink*>(data)->askDefaultSink();
    }

    static void serverInfo(pa_context* context, const pa_server_info* info, void* data) {
        auto* self = static_cast<PulseSink*>(data);
        if (info == nullptr) {
            self->retryLater();
            return;
        }
        // PipeWire's pulse server cannot take back what its graph has consumed; PulseAudio
        // rewinds its sink to just ahead of what is being heard.
        self->serverRewinds_ = info->server_name == nullptr ||
                               std::string_view(info->server_name).find("PipeWire") ==
                                   std::string_view::npos;
        const int serverRate = static_cast<int>(info->sample_spec.rate);
        if (info->default_sink_name == nullptr) {
            self->useSinkRate(serverRate);
            return;
        }
        struct Ask {
            PulseSink* self;
            int fallback;
            bool answered;
        };
        auto* ask = new Ask{self, serverRate, false};
        unref(pa_context_get_sink_info_by_name(
            context, info->default_sink_name,
            [](pa_context*, const pa_sink_info* sink, int last, void* asked) {
                auto* a = static_cast<Ask*>(asked);
                if (sink != nullptr && !a->answered) {
                    a->answered = true;
                    a->self->useSinkRate(static_cast<int>(sink->sample_spec.rate));
                }
                if (last != 0) {
                    if (!a->answered) {
                        a->self->useSinkRate(a->fallback);
                    }
                    delete a;
                }
            },
            ask));
    }
};

PulseSink::PulseSink(StreamIdentity identity)
    : identity_(std::move(identity)),
      history_(static_cast<std::size_t>(kHistorySeconds * kHistoryRate), kChannels) {}

std::unique_ptr<PulseSink> PulseSink::connect(const StreamIdentity& identity,
                                              std::chrono::milliseconds patience) {
    std::unique_ptr<PulseSink> sink(new PulseSink(identity));
    if (!sink->start(patience)) {
        return nullptr;
    }
    return sink;
}

bool PulseSink::start(std::chrono::milliseconds patience) {
    mainloop_ = pa_threaded_mainloop_new();
    if (mainloop_ == nullptr) {
        return false;
    }
    api_ = pa_threaded_mainloop_get_api(mainloop_);
    if (pa_threaded_mainloop_start(mainloop_) < 0) {
        return false;
    }
    pa_threaded_mainloop_lock(mainloop_);
    connectContext();
    const bool ready = waitUntil(
        [this] { return refused_ || streamReady_.load(std::memory_order_relaxed); },
        std::chrono::steady_clock::now() + patience);
    pa_threaded_mainloop_unlock(mainloop_);
    return ready && streamReady_.load();
}

PulseSink::~PulseSink() {
    if (mainloop_ == nullptr) {
        return;
    }
    pa_threaded_mainloop_lock(mainloop_);
    target_ = nullptr;
    dropStream();
    dropContext();
    if (retry_ != nullptr) {
        api_->time_free(retry_);
    }
    pa_threaded_mainloop_unlock(mainloop_);
    pa_threaded_mainloop_stop(mainloop_);
    pa_threaded_mainloop_free(mainloop_);
}

bool PulseSink::waitUntil(const std::function<bool()>& done,
                          std::chrono::steady_clock::time_point until) {
    const timeval at = wallClockIn(until - std::chrono::steady_clock::now());
    pa_time_event* alarm = api_->time_new(
        api_, &at,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* loop) {
            pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
        },
        mainloop_);
    while (!done() && std::chrono::steady_clock::now() < until) {
        pa_threaded_mainloop_wait(mainloop_);
    }
    api_->time_free(alarm);
    return done();
}

void PulseSink::connectContext() {
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, identity_.applicationName.c_str());
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, identity_.applicationId.c_str());
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, identity_.iconName.c_str());
    context_ = pa_context_new_with_proplist(api_, identity_.applicationName.c_str(), properties);
    pa_proplist_free(properties);
    if (context_ == nullptr) {
        refused_ = true;
        retryLater();
        return;
    }
    pa_context_set_state_callback(context_, Callbacks::contextState, this);
    // Never start a server of our own: the desktop's is the one to use, or none.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        refused_ = true;
        dropContext();
        retryLater();
    }
}

void PulseSink::dropContext() {
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_set_subscribe_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
}

void PulseSink::retryLater() {
    if (retry_ == nullptr) {
        const timeval at = wallClockIn(std::chrono::microseconds(kRetryUs));
        retry_ = api_->time_new(api_, &at, Callbacks::retry, this);
    }
}

void PulseSink::askDefaultSink() {
    if (context_ != nullptr) {
        unref(pa_context_get_server_info(context_, Callbacks::serverInfo, this));
    }
}

void PulseSink::useSinkRate(int rate) {
    if (rate <= 0) {
        return;
    }
    if (stream_ == nullptr) {
        makeStream(rate);
    } else if (rate != streamRate_) {
        // A stream is not moved from under a sound; it follows once the program rests.
        wantedRate_ = rate;
        if (resting_) {
            dropStream();
            makeStream(rate);
        }
    }
}

void PulseSink::makeStream(int rate) {
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(rate), kChannels};
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
    pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, identity_.applicationName.c_str());
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, identity_.iconName.c_str());
    stream_ = pa_stream_new_with_proplist(context_, identity_.applicationName.c_str(), &spec,
                                          nullptr, properties);
    pa_proplist_free(properties);
    if (stream_ == nullptr) {
        retryLater();
        return;
    }
    streamRate_ = rate;
    wantedRate_ = 0;
    written_ = 0;
    resumeAt_.reset();
    history_.clear();
    corked_ = true;
    pa_stream_set_state_callback(stream_, Callbacks::streamState, this);
    pa_stream_set_write_callback(stream_, Callbacks::writable, this);
    pa_stream_set_underflow_callback(stream_, Callbacks::underflow, this);

    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kTargetLatencyUs, &spec));
    attributes.prebuf = static_cast<std::uint32_t>(-1);
    attributes.minreq = static_cast<std::uint32_t>(pa_usec_to_bytes(kRequestUs, &spec));
    attributes.fragsize = static_cast<std::uint32_t>(-1);
    // Not monotonic: after a stream has run dry and been corked, the library's interpolated
    // clock may have run on past what was written; a clock held from going back then reads no
    // latency at all until it has caught up, which would misplace a stop and the displays.
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_START_CORKED | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE |
        PA_STREAM_ADJUST_LATENCY | PA_STREAM_NOT_MONOTONIC);
    if (pa_stream_connect_playback(stream_, nullptr, &attributes, flags, nullptr, nullptr) < 0) {
        dropStream();
        retryLater();
    }
}

void PulseSink::dropStream() {
    streamReady_.store(false, std::memory_order_release);
    if (stream_ != nullptr) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
}

bool PulseSink::open(RenderTarget& target) {
    pa_threaded_mainloop_lock(mainloop_);
    target_ = &target;
    pa_threaded_mainloop_unlock(mainloop_);
    return alive();
}

void PulseSink::close() {
    pa_threaded_mainloop_lock(mainloop_);
    target_ = nullptr;
    pa_threaded_mainloop_unlock(mainloop_);
}

OutputFormat PulseSink::format() const {
    const int rate = rate_.load(std::memory_order_relaxed);
    return {rate > 0 ? rate : OutputFormat{}.sampleRate, kChannels};
}

void PulseSink::wake() {
    pa_threaded_mainloop_lock(mainloop_);
    resting_ = false;
    if (stream_ != nullptr && streamReady_.load(std::memory_order_relaxed)) {
        if (corked_) {
            unref(pa_stream_cork(stream_, 0, nullptr, nullptr));
            corked_ = false;
        }
        // The stream has run dry, so no request from the server will come: the first of the
        // sound is written here and now, rather than after the loop's thread has woken.
        const std::size_t bytes = pa_stream_writable_size(stream_);
        if (bytes != static_cast<std::size_t>(-1)) {
            fill(bytes);
        }
    }
    pa_threaded_mainloop_unlock(mainloop_);
}

void PulseSink::rest() {
    pa_threaded_mainloop_lock(mainloop_);
    resting_ = true;
    if (stream_ != nullptr && streamReady_.load(std::memory_order_relaxed) && !corked_) {
        unref(pa_stream_cork(stream_, 1, nullptr, nullptr));
        corked_ = true;
    }
    if (wantedRate_ > 0 && context_ != nullptr) {
        const int rate = wantedRate_;
        dropStream();
        makeStream(rate);
    }
    pa_threaded_mainloop_unlock(mainloop_);
}

bool PulseSink::barrier() {
    // Every render() runs inside the loop's lock.
    pa_threaded_mainloop_lock(mainloop_);
    pa_threaded_mainloop_unlock(mainloop_);
    return true;
}

void PulseSink::cut() {
    pa_threaded_mainloop_lock(mainloop_);
    resumeAt_.reset();
    if (stream_ != nullptr && streamReady_.load(std::memory_order_relaxed)) {
        const std::uint64_t from = std::min(written_, firstRewritable());
        if (from < written_) {
            const auto frames = static_cast<std::size_t>(written_ - from);
            const auto fade = static_cast<std::size_t>(kFadeSeconds * streamRate_);
            rewrite_.resize(frames * kChannels);
            history_.fadeOut(from, fade, rewrite_);
            history_.record(from, rewrite_);
            pa_stream_write(stream_, rewrite_.data(), frames * kFrameBytes, nullptr,
                            static_cast<std::int64_t>(from * kFrameBytes), PA_SEEK_ABSOLUTE);
            resumeAt_ = from + std::min(fade, frames);
        }
    }
    pa_threaded_mainloop_unlock(mainloop_);
}

std::uint64_t PulseSink::playingFrame() const {
    pa_usec_t usec = 0;
    int negative = 0;
    if (pa_stream_get_latency(stream_, &usec, &negative) != 0) {
        return written_; // no timing yet: take nothing queued as heard
    }
    const double ahead = negative ? 0.0 : static_cast<double>(usec) * streamRate_ / 1e6;
    return written_ - std::min(written_, static_cast<std::uint64_t>(ahead));
}

std::uint64_t PulseSink::firstRewritable() const {
    if (serverRewinds_) {
        return playingFrame() + static_cast<std::uint64_t>(kRewriteMarginSeconds * streamRate_);
    }
    // What the server has read is gone; its read index, moved on to now, is the limit.
    const auto margin = static_cast<std::uint64_t>(kReadIndexMarginSeconds * streamRate_);
    std::uint64_t first = playingFrame() + margin;
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
    if (timing != nullptr && timing->read_index_corrupt == 0 && timing->read_index >= 0) {
        double read = static_cast<double>(timing->read_index) / kFrameBytes;
        if (timing->playing != 0) {
            read += static_cast<double>(pa_timeval_age(&timing->timestamp)) * streamRate_ / 1e6;
        }
        first = std::max(first, static_cast<std::uint64_t>(read) + margin);
    }
    return first;
}

BufferTiming PulseSink::timingAt(std::uint64_t frame, double now) const {
    pa_usec_t usec = 0;
    int negative = 0;
    // The latency is that of the frame at the write index; one written further back is heard
    // correspondingly sooner.
    double untilWriteIndex = static_cast<double>(kTargetLatencyUs) / 1e6;
    if (pa_stream_get_latency(stream_, &usec, &negative) == 0) {
        untilWriteIndex = (negative ? -1.0 : 1.0) * static_cast<double>(usec) / 1e6;
    }
    const double behind = (static_cast<double>(written_) - static_cast<double>(frame)) / streamRate_;
    return {now + untilWriteIndex - behind, now};
}

void PulseSink::fill(std::size_t bytes) {
    if (stream_ == nullptr || target_ == nullptr) {
        return;
    }
    std::size_t frames = bytes / kFrameBytes;
    while (frames > 0 && target_->hasSound()) {
        void* data = nullptr;
        std::size_t size = std::min(frames, kMostFramesPerWrite) * kFrameBytes;
        if (pa_stream_begin_write(stream_, &data, &size) < 0 || data == nullptr ||
            size < kFrameBytes) {
            return;
        }
        const std::size_t chunk = size / kFrameBytes;
        std::uint64_t at = written_;
        std::int64_t offset = 0;
        pa_seek_mode_t seek = PA_SEEK_RELATIVE;
        // The first write after a stop goes straight after the fade, over the silence queued
        // behind it, unless the server has played that far already.
        if (resumeAt_) {
            if (*resumeAt_ >= firstRewritable()) {
                at = *resumeAt_;
                offset = static_cast<std::int64_t>(at * kFrameBytes);
                seek = PA_SEEK_ABSOLUTE;
            }
            resumeAt_.reset();
        }
        auto* samples = static_cast<float*>(data);
        target_->render(samples, chunk, kChannels, timingAt(at, monotonicSeconds()));
        history_.record(at, std::span<const float>(samples, chunk * kChannels));
        if (pa_stream_write(stream_, data, chunk * kFrameBytes, nullptr, offset, seek) < 0) {
            return;
        }
        written_ = at + chunk;
        frames -= chunk;
    }
}

} // namespace audio
