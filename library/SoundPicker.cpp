#include "library/SoundPicker.h"

#include "library/CategoryLabels.h"
#include "library/FileKind.h"
#include "library/LibraryPath.h"

#include <algorithm>
#include <vector>

namespace library {
namespace {

// A root scan keeps at most this many category folders (slots 0 to 100).
constexpr int kMaxCategories = 101;

} // namespace

Pick SoundPicker::pickRandomWav(const std::string& folderPath) const {
    Pick pick;
    std::vector<std::string> recordings;
    fs_.forEachFile(folderPath, [&](std::string_view name) {
        switch (fileKind(name)) {
        case FileKind::Label:
            pick.lastLabel = firstPiece(name);
            return true;
        case FileKind::Recording:
            // Like the label scan, the folder's listing ends at a recording past the last slot.
            if (recordings.size() == kMaxRecordings) {
                return false;
            }
            recordings.emplace_back(name);
            return true;
        case FileKind::NoDot: // not a recording; nothing to learn from it
        case FileKind::Other:
            return true;
        }
        return true;
    });

    const double r = random_.next(); // drawn even when there is nothing to choose from
    if (recordings.empty()) {
        return pick;
    }
    pick.fileName = std::move(recordings[pickIndex(r, static_cast<int>(recordings.size()))]);
    pick.path = folderPath + "\\" + pick.fileName;
    // A label whose caption is empty names nothing a learner could recognise either.
    pick.category = pick.lastLabel && !pick.lastLabel->empty()
                        ? *pick.lastLabel
                        : std::string(bareFileName(folderPath));
    return pick;
}

Pick SoundPicker::pickMysterySound(const std::string& root,
                                   const std::function<bool(int)>& isTicked) const {
    std::vector<std::string> categories;
    fs_.forEachSubfolder(root, [&](std::string_view name) {
        categories.emplace_back(name);
        return categories.size() < kMaxCategories;
    });

    // A category found wanting once is wanting every time, so once all have been, no draw can
    // succeed and the search ends instead of drawing for ever.
    std::vector<bool> wanting(categories.size(), false);
    std::size_t wantingCount = 0;
    std::optional<std::string> lastLabel;
    while (wantingCount < categories.size()) {
        const int j = pickIndex(random_.next(), static_cast<int>(categories.size()));
        const std::string& category = categories[j];
        const int switchNumber = switchNumberOf(category);
        Pick candidate = pickRandomWav(root + category);
        if (candidate.lastLabel) {
            lastLabel = candidate.lastLabel;
        }
        if (candidate.found() && switchNumber != 0 && isTicked(switchNumber)) {
            candidate.lastLabel = std::move(lastLabel);
            return candidate;
        }
        if (!wanting[j]) {
            wanting[j] = true;
            ++wantingCount;
        }
    }
    Pick nothing;
    nothing.lastLabel = std::move(lastLabel);
    return nothing;
}

int SoundPicker::switchNumberOf(const std::string& folderName) {
    const auto underscore = folderName.find('_');
    if (underscore == std::string::npos) {
        return 0;
    }
    std::string_view piece(folderName);
    piece = piece.substr(underscore + 1);
    piece = piece.substr(0, piece.find('_'));
    if (piece.empty()) {
        return 0;
    }
    int number = 0;
    for (const char c : piece) {
        if (c < '0' || c > '9') {
            return 0;
        }
        // Held just past the last switch, so leading zeros count for nothing however many there
        // are (Switch_0007 is switch 7, like Switch_007) and no length of digits can overflow.
        number = std::min(number * 10 + (c - '0'), kSwitchCount + 1);
    }
    return number >= 1 && number <= kSwitchCount ? number : 0;
}

} // namespace library
