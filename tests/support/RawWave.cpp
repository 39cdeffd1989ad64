/*
 * Assembles a 44-byte-header 16-bit PCM WAVE in memory. Every field is written little-endian
 * through put16 and put32, and both size fields are taken from dataBytes, not from the length of
 * data.
 */
#include "RawWave.h"

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Only the low 16 bits are written, low byte first.
    out.push_back(static_cast<std::uint8_t>(value & 0xff));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        // Exactly four characters; the literal's terminator is not written.
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

} // namespace

std::vector<std::uint8_t> pcm16Wave(int channels, int sampleRate, std::uint32_t dataBytes,
                                    std::span<const std::int16_t> data) {
    const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    std::vector<std::uint8_t> out;
    putTag(out, "RIFF");
    // 36 is the 4 bytes of "WAVE", the 24-byte fmt chunk and the 8-byte data chunk header.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // WAVE_FORMAT_PCM
    put16(out, static_cast<std::uint32_t>(channels));
    put32(out, static_cast<std::uint32_t>(sampleRate));
    // This is the byte rate: 44100 Hz stereo gives 44100 × 4 = 176400.
    put32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    put16(out, blockAlign);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t sample : data) {
        // The cast keeps the two's-complement bits, so -1 is written as ff ff.
        put16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

