/*
 * Finds category captions by scanning a folder's file names through the FileSystem interface;
 * readSwitchLabels runs that scan once for each switch folder named by categoryFolder.
 */
#include "library/CategoryLabels.h"

#include "library/FileKind.h"
#include "library/LibraryPath.h"

namespace library {

std::string readCategoryLabel(const FileSystem& fs, const std::string& folderPath) {
    std::string label;
    int recordings = 0;
    // A failed listing needs no handling: whatever was found before the failure stands.
    fs.forEachFile(folderPath, [&](std::string_view name) {
        switch (fileKind(name)) {
        case FileKind::Label:
            // A later label file replaces an earlier one, so the listing order decides the
            // caption.
            label = firstPiece(name);
            return true;
        case FileKind::Recording:
            // The count passes the limit at the 302nd recording, which returns false and ends the
            // listing.
            return ++recordings <= kMaxRecordings;
        case FileKind::NoDot:
            return false;
        case FileKind::Other:
            return true;
        }
        return true;
    });
    return label;
}

std::array<std::string, kSwitchCount> readSwitchLabels(const FileSystem& fs,
                                                       const std::string& root) {
    std::array<std::string, kSwitchCount> labels;
    for (int n = 1; n <= kSwitchCount; ++n) {
        labels[n - 1] = readCategoryLabel(fs, categoryFolder(root, n));
    }
    return labels;
}

} // namespace library
