#pragma once

#include "library/FileSystem.h"
#include "library/RandomSource.h"

#include <functional>
#include <optional>
#include <string>

namespace library {

// What a pick chose, for the board to show and remember.
struct Pick {
    // The chosen recording: its folder + "\" + its name; empty when nothing could be chosen.
    std::string path;
    // The chosen recording's bare name, as its folder lists it.
    std::string fileName;
    // The chosen recording's own category: the label its folder's scan found, or the folder's
    // own name (Switch_17) when the scan found none, so no other folder's label can stand in.
    std::string category;
    // The label the last scan that found one saw, if any did. The board's current category
    // follows every folder scan, the quiz's rejected candidates included.
    std::optional<std::string> lastLabel;

    bool found() const { return !path.empty(); }
};

// Random choice of recordings and categories. Every call draws from the random source in the
// same way whatever it finds, so the sequence of choices depends only on the seed and the
// library.
class SoundPicker {
public:
    SoundPicker(const FileSystem& fs, RandomSource& random) : fs_(fs), random_(random) {}

    // A random recording of the folder, or nothing when it holds none (or cannot be read).
    // Draws once, always.
    Pick pickRandomWav(const std::string& folderPath) const;

    // A random recording from a random ticked category under the root, for the quiz. Draws a
    // category and then a recording, again and again, until a ticked category with a
    // recording comes up. Finds nothing when none can: no subfolders, or every one drawn has
    // been found wanting.
    Pick pickMysterySound(const std::string& root,
                          const std::function<bool(int switchNumber)>& isTicked) const;

    // The switch number a category folder's name gives: the whole number after its first "_"
    // (Switch_12 gives 12), or 0 when there is none from 1 to 30.
    static int switchNumberOf(const std::string& folderName);

private:
    const FileSystem& fs_;
    RandomSource& random_;
};

} // namespace library
