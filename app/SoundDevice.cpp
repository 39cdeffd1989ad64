#include "app/SoundDevice.h"

#include "audio/PortAudioSink.h"

namespace app {
namespace {

// A server on the same machine answers in milliseconds; one that takes longer than this is
// not one to rely on.
constexpr auto kServerPatience = std::chrono::milliseconds(1500);

} // namespace

std::unique_ptr<audio::AudioSink> prepareSoundDevice(const audio::StreamIdentity& identity) {
    if (auto server = audio::PulseSink::connect(identity, kServerPatience)) {
        return server;
    }
    return std::make_unique<audio::PortAudioSink>();
}

std::unique_ptr<audio::AudioSink> prepareSoundDevice() {
    return prepareSoundDevice({"Pelorin Saltmere", "io.github.pelorin.Saltmere",
                               "io.github.pelorin.Saltmere"});
}

} // namespace app
