#pragma once

#include <functional>
#include <string>

// Writes a 16-bit PCM WAV whose every channel reads value(frame) for each frame.
// Returns false when the file cannot be written.
bool writeTestWav(const std::string& path, int sampleRate, int channels, int frames,
                  const std::function<float(int frame)>& value);
