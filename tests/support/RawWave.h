#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A 16-bit PCM RIFF WAVE put together byte by byte, so its header can say what a real writer
// never would. `dataBytes` is what the header claims; `data` is what actually follows it.
std::vector<std::uint8_t> pcm16Wave(int channels, int sampleRate, std::uint32_t dataBytes,
                                    std::span<const std::int16_t> data);

