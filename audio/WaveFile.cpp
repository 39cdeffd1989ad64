#include "audio/WaveFile.h"

#include "audio/DecodeSession.h"

#include <thread>

namespace audio {

// A reader's hold on the live session, in the order replaceSession() relies on: users_ raised
// before live_ is loaded, lowered after the last use of what was loaded.
class WaveFile::SessionUse {
public:
    explicit SessionUse(const WaveFile& file) noexcept : users_(file.users_) {
        users_.fetch_add(1, std::memory_order_seq_cst);
        session_ = file.live_.load(std::memory_order_seq_cst);
    }
    ~SessionUse() { users_.fetch_sub(1, std::memory_order_seq_cst); }
    SessionUse(const SessionUse&) = delete;
    SessionUse& operator=(const SessionUse&) = delete;

    DecodeSession* session() const noexcept { return session_; }

private:
    std::atomic<int>& users_;
    DecodeSession* session_;
};

WaveFile::WaveFile() = default;

WaveFile::~WaveFile() {
    replaceSession(nullptr);
}

void WaveFile::setOutputFormat(OutputFormat format) {
    if (format.sampleRate <= 0 || format.channels < 1 || format == format_) {
        return;
    }
    format_ = format;
    if (!fileName_.empty()) {
        load(fileName_);
    }
}

OutputFormat WaveFile::outputFormat() const {
    return format_;
}

void WaveFile::setFileName(const std::string& path) {
    load(path);
}

const std::string& WaveFile::fileName() const {
    return fileName_;
}

void WaveFile::rewind() {
    if (!fileName_.empty()) {
        load(fileName_);
    }
}

void WaveFile::setLooping(bool loop) {
    loop_ = loop;
    const SessionUse use(*this);
    if (use.session() != nullptr) {
        use.session()->setLooping(loop);
    }
}

void WaveFile::setStreaming(bool streaming) {
    streaming_ = streaming;
    if (streaming) {
        heldBack_.store(false, std::memory_order_release);
    }
    const SessionUse use(*this);
    if (streaming && use.session() != nullptr) {
        use.session()->wakeReader();
    }
}

void WaveFile::load(const std::string& path) {
    // Copied first: `path` may be fileName_ itself.
    std::string name = path;
    auto next = DecodeSession::open(name, format_, loop_);
    // The output is pulling what it started with; the new file waits for its own start, so not
    // one frame of it is heard before the old sound has been stopped.
    if (streaming_) {
        heldBack_.store(true, std::memory_order_seq_cst);
    }
    if (next) {
        fileSampleRate_ = next->fileSampleRate();
        fileChannels_ = next->fileChannels();
        fileName_ = std::move(name);
    } else {
        fileSampleRate_ = 0;
        fileChannels_ = 0;
        fileName_.clear();
    }
    replaceSession(std::move(next));
}

// The audio thread must never find a session deleted under it, and must never wait for the UI
// thread. So the UI thread swaps the new session in and then waits, instead of the audio thread:
//
// A reader raises users_, then loads live_; the UI thread exchanges live_, then reads users_.
// All four are seq_cst, so they fall in one total order. If a reader loaded the old pointer, its
// load came before the exchange in that order, and its increment came before the load; the UI
// thread's read of users_ comes after the exchange, so it sees that increment until the reader
// has finished and lowered users_ again. Any reader that arrives later loads the new pointer. So
// once users_ reads 0 after the exchange, no thread holds the old session and it can go.
//
// The wait is at most one read() call of the audio thread, which never blocks. users_ may also
// count a reader of the new session; that only makes the wait a little longer.
void WaveFile::replaceSession(std::unique_ptr<DecodeSession> next) {
    DecodeSession* old = live_.exchange(next.release(), std::memory_order_seq_cst);
    if (old == nullptr) {
        return;
    }
    while (users_.load(std::memory_order_seq_cst) != 0) {
        std::this_thread::yield();
    }
    delete old; // stops and joins its reader thread
}


std::size_t WaveFile::read(float* out, std::size_t frames) noexcept {
    const SessionUse use(*this);
    // Checked after the session is loaded, in the same total order as load()'s store before its
    // exchange: a reader that finds the new session also finds it held back.
    if (use.session() == nullptr || out == nullptr || heldBack_.load(std::memory_order_seq_cst)) {
        return 0;
    }
    return use.session()->read(out, frames);
}

std::uint64_t WaveFile::joinsCrossed() const noexcept {
    const SessionUse use(*this);
    return use.session() != nullptr ? use.session()->joinsCrossed() : 0;
}

bool WaveFile::finished() const noexcept {
    const SessionUse use(*this);
    return use.session() == nullptr || use.session()->finished();
}

bool WaveFile::allQueued() const noexcept {
    const SessionUse use(*this);
    return use.session() == nullptr || use.session()->allQueued();
}

int WaveFile::fileSampleRate() const {
    return fileSampleRate_;
}

int WaveFile::fileChannels() const {
    return fileChannels_;
}

} // namespace audio
