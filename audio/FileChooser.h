#pragma once

#include <string>

namespace audio {

// The wave-file open dialog, behind an interface so tests can stand in for the person choosing.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual void setInitialFolder(const std::string& folder) = 0;
    // Modal. True when a file was chosen; fileName() is then its full path.
    virtual bool run() = 0;
    virtual std::string fileName() const = 0;
};

} // namespace audio
