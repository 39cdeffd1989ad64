/*
 * Builds and splits library path strings by text alone, never touching the disk.
 */
#include "library/LibraryPath.h"

#include <algorithm>

namespace library {

std::string categoryFolder(std::string_view root, int switchNumber) {
    std::string folder(root);
    folder += "Switch_";
    folder += std::to_string(switchNumber);
    return folder;
}

std::string toNativePath(std::string_view libraryPath) {
    std::string native(libraryPath);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

std::string_view bareFileName(std::string_view path) {
    // A name with no separator comes back whole; a trailing separator gives an empty name.
    const auto cut = path.find_last_of("\\/");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

} // namespace library
