#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace library {

// The library's view of the disk: folders by path, their files and subfolders by name, in the
// order the file system returns them (nothing is sorted). Paths are library paths: "\" and "/"
// both separate pieces. Names are byte strings and need not be valid UTF-8.
class FileSystem {
public:
    // Return false from a visitor to stop the listing early.
    using Visitor = std::function<bool(std::string_view name)>;

    virtual ~FileSystem() = default;

    // Visits the name of every file in the folder. Returns false when the folder cannot be
    // opened or reading it fails part way (the names visited before the failure stand).
    virtual bool forEachFile(const std::string& folderPath, const Visitor& visit) const = 0;

    // The same for the folder's subfolders.
    virtual bool forEachSubfolder(const std::string& folderPath, const Visitor& visit) const = 0;
};

} // namespace library
