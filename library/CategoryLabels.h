#pragma once

#include "library/FileSystem.h"

#include <array>
#include <string>

namespace library {

inline constexpr int kSwitchCount = 30;
// A folder scan keeps at most this many recording names (slots 0 to 300).
inline constexpr int kMaxRecordings = 301;

// The caption of one category folder: piece 0 of the last label file listed, or empty.
// Never fails. The scan ends quietly, keeping the label found so far, when the folder cannot be
// read, at a file name without ".", or at a recording beyond kMaxRecordings.
std::string readCategoryLabel(const FileSystem& fs, const std::string& folderPath);

// The captions of switches 1 to 30 (element 0 is switch 1) under the library root.
std::array<std::string, kSwitchCount> readSwitchLabels(const FileSystem& fs,
                                                       const std::string& root);

} // namespace library
