#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzz {

// One file that each fuzz input is written to, because WaveFile opens paths only. It lives in a
// folder of this process's own (on /dev/shm when there is one, so no input touches a disk), so
// parallel fuzzing jobs never overwrite each other's input. WAVEFILE_FUZZ_SCRATCH names the
// parent folder instead, which lets a script clean up after a crashed job.
class ScratchFile {
public:
    ScratchFile();
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Replaces the file's contents; false when the file could not be written in full.
    bool write(const std::uint8_t* data, std::size_t size) const;
    const std::string& path() const { return path_; }

private:
    std::filesystem::path folder_;
    std::string path_;
};

} // namespace fuzz
