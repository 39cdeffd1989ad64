#pragma once

#include "library/FileSystem.h"
#include "library/RandomSource.h"

#include <functional>
#include <string>

namespace library {

// What a pick writes on the board as it goes.
struct PickTargets {
    // The caption of the most recent folder scan that found a label file.
    std::string& currentCategory;
    // The bare name of the recording the quiz chose.
    std::string& mysteryFileName;
    // Sets the text of the file name box.
    std::function<void(const std::string&)> showFileName;
};

// Random choice of recordings and categories. Every call draws from the random source in the
// same way whatever it finds, so the sequence of choices depends only on the seed and the
// library.
class SoundPicker {
public:
    SoundPicker(const FileSystem& fs, RandomSource& random) : fs_(fs), random_(random) {}

    // A random recording of the folder: folderPath + "\" + its name, or empty when the folder
    // holds none (or cannot be read). Shows the chosen bare name in the file name box and takes
    // the folder's label, if it has one, as the current category. Draws once, always.
    std::string pickRandomWav(const std::string& folderPath, PickTargets& targets) const;

    // A random recording from a random ticked category under the root, for the quiz. Draws a
    // category and then a recording, again and again, until a ticked category with a
    // recording comes up. Returns empty when none can: no subfolders, or every one drawn has
    // been found wanting. Leaves the file name box empty.
    std::string pickMysterySound(const std::string& root,
                                 const std::function<bool(int switchNumber)>& isTicked,
                                 PickTargets& targets) const;

    // The switch number a category folder's name gives: the whole number after its first "_"
    // (Switch_12 gives 12), or 0 when there is none from 1 to 30.
    static int switchNumberOf(const std::string& folderName);

private:
    const FileSystem& fs_;
    RandomSource& random_;
};

} // namespace library
