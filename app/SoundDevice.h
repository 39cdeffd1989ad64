#pragma once

#include "audio/AudioSink.h"

#include <memory>

namespace app {

// The machine's sound output, chosen once, off the UI thread: the desktop's sound server when
// one answers, otherwise the default PortAudio device. Null when there is neither; the output
// then plays on its silent clock.
std::unique_ptr<audio::AudioSink> prepareSoundDevice();

} // namespace app
