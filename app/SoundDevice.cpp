#include "app/SoundDevice.h"

#include "audio/PortAudioSink.h"

namespace app {

std::unique_ptr<audio::AudioSink> prepareSoundDevice() {
    return std::make_unique<audio::PortAudioSink>();
}

} // namespace app
