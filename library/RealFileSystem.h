#pragma once

#include "library/FileSystem.h"

namespace library {

// The operating system's folders, read with the POSIX directory calls. A symbolic link counts as
// what it points to; a dangling link, a socket or a device is neither a file nor a folder.
class RealFileSystem final : public FileSystem {
public:
    bool forEachFile(const std::string& folderPath, const Visitor& visit) const override;
    bool forEachSubfolder(const std::string& folderPath, const Visitor& visit) const override;
};

} // namespace library
