#include "audio/DecodeInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

bool isWave(int format) {
    switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
        return true;
    default:
        return false;
    }
}

} // namespace

DecodeInput::Descriptor& DecodeInput::Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        if (fd >= 0) {
            ::close(fd);
        }
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

DecodeInput::Descriptor::~Descriptor() {
    if (fd >= 0) {
        ::close(fd);
    }
}

std::optional<DecodeInput> DecodeInput::open(const std::string& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    // Only a regular file: opening a named pipe for reading would wait for a writer for ever,
    // and a device is no recording. Opening without blocking, then looking at what was opened,
    // leaves no gap for the path to change in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    SF_INFO info{};
    DecodeInput input;
    input.descriptor_ = Descriptor(fd);
    input.file_.reset(sf_open_fd(fd, SFM_READ, &info, SF_FALSE));
    if (!input.file_ || !isWave(info.format)) {
        return std::nullopt;
    }
    if (info.channels < 1 || info.channels > maxChannels || info.samplerate < minSampleRate ||
        info.samplerate > maxSampleRate) {
        return std::nullopt;
    }
    SNDFILE* file = input.file_.get();
    // B-format channels are sound-field components, not speakers; no stereo fold makes sense.
    if (sf_command(file, SFC_WAVEX_GET_AMBISONIC, nullptr, 0) == SF_AMBISONIC_B_FORMAT) {
        return std::nullopt;
    }
    input.sampleRate_ = info.samplerate;
    input.channels_ = info.channels;
    std::vector<int> positions(static_cast<std::size_t>(info.channels));
    if (sf_command(file, SFC_GET_CHANNEL_MAP_INFO, positions.data(),
                   static_cast<int>(positions.size() * sizeof(int))) == SF_TRUE) {
        input.positions_ = std::move(positions);
    }
    // Reading as float already gives -1..1 for integer data, and float data is passed on as
    // stored (within read()'s bounds), so nothing can wrap around; samples above full scale stay
    // above it for the output stage to deal with.
    return input;
}

bool DecodeInput::rewind() noexcept {
    return sf_seek(file_.get(), 0, SEEK_SET) == 0;
}

std::size_t DecodeInput::read(float* out, std::size_t frames) noexcept {
    const sf_count_t got = sf_readf_float(file_.get(), out, static_cast<sf_count_t>(frames));
    const std::size_t framesRead = got > 0 ? static_cast<std::size_t>(got) : 0;
    // Float and double data come as stored, so a damaged file can hold NaN, infinities or values
    // near the float limit. Those would pass through the fold and the rate conversion (or
    // overflow there) and reach the device: the volume stage's clamp lets NaN through. NaN
    // becomes silence; everything else is held to a ceiling no real recording comes near.
    const std::size_t samples = framesRead * static_cast<std::size_t>(channels_);
    for (std::size_t i = 0; i < samples; ++i) {
        out[i] = std::isnan(out[i]) ? 0.0f : std::clamp(out[i], -loudestSample, loudestSample);
    }
    return framesRead;
}

} // namespace audio
