/*
 * Makes a folder named after this process's id under a chosen, shared-memory or temporary parent,
 * rewrites its one input file on each write, and removes the folder with everything in it when the
 * object is destroyed.
 */
#include "ScratchFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace fuzz {

namespace {

std::filesystem::path parentFolder() {
    // An empty WAVEFILE_FUZZ_SCRATCH counts as unset.
    if (const char* chosen = std::getenv("WAVEFILE_FUZZ_SCRATCH"); chosen && *chosen) {
        return chosen;
    }
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) {
        return "/dev/shm";
    }
    return std::filesystem::temp_directory_path();
}

} // namespace

ScratchFile::ScratchFile()
    : folder_(parentFolder() / ("wavefile-fuzz-" + std::to_string(::getpid()))),
      path_((folder_ / "input.wav").string()) {
    std::filesystem::create_directories(folder_);
}

ScratchFile::~ScratchFile() {
    std::error_code ignored;
    // Errors are swallowed so the destructor cannot throw.
    std::filesystem::remove_all(folder_, ignored);
}

bool ScratchFile::write(const std::uint8_t* data, std::size_t size) const {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    std::size_t done = 0;
    // ::write may take fewer bytes than asked, so it loops; an error or a zero-byte write stops
    // early.
    while (done < size) {
        const ssize_t wrote = ::write(fd, data + done, size - done);
        if (wrote <= 0) {
            break;
        }
        done += static_cast<std::size_t>(wrote);
    }
    // A short write or a failed close both give false.
    return ::close(fd) == 0 && done == size;
}

} // namespace fuzz
