#include "audio/PortAudioSink.h"

#include <alsa/asoundlib.h>
#include <pa_linux_alsa.h>
#include <portaudio.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace audio {
namespace {

// A running device that has not asked for a buffer in this long has died. A busy machine can
// hold a device up for a moment; that is not its death.
constexpr double kSilentDeviceSeconds = 2.0;
// Device timing further ahead than this is not believed.
constexpr double kFurthestAhead = 2.0;
// Buffers the device keeps queued. Callbacks still come every buffer, so a new sound is handed
// over within one buffer period; the queue only rides out scheduling delays on a busy machine
// without real-time priority. Measured through ALSA into a JACK server: fewer than 16 periods
// of 256 frames give occasional underruns even for aplay on an idle machine.
constexpr int kQueuedBuffers = 16;
// What PortAudio's ALSA host uses unless told otherwise.
constexpr int kPortAudioPeriods = 4;

int streamCallback(const void*, void* output, unsigned long frames,
                   const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags flags, void* user) {
    static_cast<PortAudioSink*>(user)->onBuffer(
        static_cast<float*>(output), frames, time ? time->outputBufferDacTime : 0.0,
        time ? time->currentTime : 0.0, (flags & paOutputUnderflow) != 0);
    return paContinue;
}

void streamFinished(void* user) {
    static_cast<PortAudioSink*>(user)->onFinished();
}

// The sound library prints its own complaints (missing cards and the like) to stderr; the
// program keeps quiet about devices it cannot use.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

} // namespace

// PortAudio is initialised once for as long as any sink needs it.
struct PortAudioSink::Library {
    bool ok = false;
    Library() {
        // Never let the JACK client library start a sound server of its own on our behalf.
        setenv("JACK_NO_START_SERVER", "1", 0);
        snd_lib_error_set_handler(quietAlsa);
        ok = Pa_Initialize() == paNoError;
    }
    ~Library() {
        if (ok) {
            Pa_Terminate();
        }
    }
    static std::shared_ptr<Library> instance() {
        static std::mutex guard;
        static std::weak_ptr<Library> shared;
        std::lock_guard lock(guard);
        auto library = shared.lock();
        if (!library) {
            library = std::make_shared<Library>();
            shared = library;
        }
        return library;
    }
};

PortAudioSink::PortAudioSink(std::size_t bufferFrames)
    : library_(Library::instance()), bufferFrames_(bufferFrames) {}

PortAudioSink::~PortAudioSink() {
    close();
}

bool PortAudioSink::open(RenderTarget& target) {
    close();
    if (!library_->ok) {
        return false;
    }
    const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
    const PaDeviceInfo* info = device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
    if (info == nullptr || info->maxOutputChannels < 1 || info->defaultSampleRate <= 0) {
        return false;
    }
    format_ = {static_cast<int>(info->defaultSampleRate), std::min(info->maxOutputChannels, 2)};
    target_ = &target;

    // Short buffers with a deep queue first. A device that will not have them gets the
    // buffering PortAudio itself would choose, which is still far better than silence.
    // The displays follow the device's own timing, so they stay in step with what is heard
    // however deep the queue.
    const double queued =
        kQueuedBuffers * static_cast<double>(bufferFrames_) / info->defaultSampleRate;
    // Without this, ALSA trades our short buffers for fewer, longer periods.
    PaAlsa_SetNumPeriods(kQueuedBuffers);
    if (startStream(device, bufferFrames_, std::max(info->defaultLowOutputLatency, queued))) {
        return true;
    }
    PaAlsa_SetNumPeriods(kPortAudioPeriods);
    return startStream(device, paFramesPerBufferUnspecified, info->defaultHighOutputLatency);
}

bool PortAudioSink::startStream(int device, unsigned long framesPerBuffer, double latency) {
    PaStreamParameters params{};
    params.device = device;
    params.channelCount = format_.channels;
    params.sampleFormat = paFloat32;
    params.suggestedLatency = latency;

    finished_.store(false);
    PaStream* stream = nullptr;
    if (Pa_OpenStream(&stream, nullptr, &params, format_.sampleRate, framesPerBuffer, paClipOff,
                      streamCallback, this) != paNoError) {
        return false;
    }
    Pa_SetStreamFinishedCallback(stream, streamFinished);
    if (const PaStreamInfo* streamInfo = Pa_GetStreamInfo(stream)) {
        latency_ = streamInfo->outputLatency;
    }
    seenCallbacks_ = callbacks_.load();
    seenMoving_ = std::chrono::steady_clock::now();
    if (Pa_StartStream(stream) != paNoError) {
        Pa_CloseStream(stream);
        return false;
    }
    stream_ = stream;
    running_ = true;
    return true;
}

void PortAudioSink::wake() {
    if (stream_ == nullptr || running_) {
        return;
    }
    seenCallbacks_ = callbacks_.load();
    seenMoving_ = std::chrono::steady_clock::now();
    // The abort that rested the stream also reported it finished.
    finished_.store(false);
    running_ = Pa_StartStream(stream_) == paNoError;
}

void PortAudioSink::rest() {
    if (stream_ != nullptr && running_) {
        Pa_AbortStream(stream_);
        running_ = false;
    }
}

void PortAudioSink::close() {
    if (stream_ != nullptr) {
        Pa_AbortStream(stream_);
        Pa_CloseStream(stream_);
        stream_ = nullptr;
        running_ = false;
    }
}

bool PortAudioSink::alive() const {
    if (stream_ == nullptr) {
        return false;
    }
    if (!running_) {
        return true; // resting; wake() tells
    }
    if (finished_.load() || Pa_IsStreamActive(stream_) != 1) {
        return false;
    }
    // Some back-ends report no times at all, so a dead device is told by its silence.
    const auto wallNow = std::chrono::steady_clock::now();
    const std::uint64_t count = callbacks_.load(std::memory_order_relaxed);
    if (count != seenCallbacks_) {
        seenCallbacks_ = count;
        seenMoving_ = wallNow;
    }
    return std::chrono::duration<double>(wallNow - seenMoving_).count() < kSilentDeviceSeconds;
}

void PortAudioSink::onBuffer(float* out, std::size_t frames, double dacTime, double callbackTime,
                             bool underflowed) noexcept {
    callbacks_.fetch_add(1, std::memory_order_relaxed);
    if (underflowed) {
        underflows_.fetch_add(1, std::memory_order_relaxed);
    }
    // The stream's own clock is moved onto ours through its distance to the callback; back-ends
    // that report no times get the latency the stream was opened with.
    const double called = monotonicSeconds();
    const double ahead = dacTime - callbackTime;
    const bool reported = dacTime > 0.0 && callbackTime > 0.0 && ahead >= 0.0 &&
                          ahead <= kFurthestAhead;
    target_->render(out, frames, format_.channels,
                    BufferTiming{called + (reported ? ahead : latency_), called});
}

} // namespace audio
