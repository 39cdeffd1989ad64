#pragma once

#include "audio/AudioSink.h"
#include "audio/PulseSink.h"

#include <memory>

namespace app {

// The machine's sound output, chosen once, off the UI thread, in this order: the desktop's
// sound server (PulseAudio, or PipeWire's pulse server) when one answers; otherwise the default
// PortAudio device (ALSA or JACK); null when there is neither, and the output then plays on its
// silent clock. PortAudio is not touched when a server answers, so nothing probes the sound
// cards or prints about them on a desktop.
std::unique_ptr<audio::AudioSink> prepareSoundDevice(const audio::StreamIdentity& identity);

// The same for a program that is not one of the two boards (benchmarks).
std::unique_ptr<audio::AudioSink> prepareSoundDevice();

} // namespace app
