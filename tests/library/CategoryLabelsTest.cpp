/*
 * Tests readCategoryLabel and readSwitchLabels, first on an in-memory file system for listing
 * order, scan limits and read failures, then on a real temporary folder for odd names, links and
 * relative roots. As the cases show, a label is the piece before the first dot of a file whose
 * second dot-separated piece is txt in any case. The last such file in listing order wins, and a
 * README or a 302nd recording ends the scan. readSwitchLabels gives index n-1 for Switch_n,
 * joining the folder name to the root as text.
 */
#include "MemoryFileSystem.h"
#include "TempFolder.h"

#include "library/CategoryLabels.h"
#include "library/RealFileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Names r0.wav, r1.wav and so on, so cases can pad a listing with an exact number of recordings.
std::vector<std::string> recordings(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("r" + std::to_string(i) + ".wav");
    }
    return names;
}

// Joins lists in order, keeping where each label file sits among the recordings.
std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

} // namespace

TEST(ReadCategoryLabel, FilesInListingOrder) {
    // Each case is one folder listing, in the order the file system hands it out.
    const struct {
        const char* what;
        std::vector<std::string> files;
        std::string label;
    } cases[] = {
        {"one label among recordings", {"a.wav", "Chirp.txt", "b.wav"}, "Chirp"},
        {"the last of two labels wins", {"First.txt", "x.wav", "Second.txt"}, "Second"},
        {"README before the label ends the scan", {"README", "Chirp.txt"}, ""},
        {"README after the label", {"Chirp.txt", "README"}, "Chirp"},
        {"Group.A.txt is not a label", {"Group.A.txt"}, ""},
        {"the kind piece in any case", {"a.Txt"}, "a"},
        {"upper case kind", {"b.TXT"}, "b"},
        {"only piece 1 counts", {"Bells.txt.bak"}, "Bells"},
        {"label with spaces", {"Group A.txt"}, "Group A"},
        {"no files at all", {}, ""},
        {"label after 301 recordings", concat({recordings(301), {"Late.txt"}}), "Late"},
        {"the 302nd recording ends the scan", concat({recordings(302), {"Late.txt"}}), ""},
        {"a label before the 302nd stands", concat({{"Early.txt"}, recordings(302), {"Late.txt"}}),
         "Early"},
    };
    // A fresh file system for each case, so no listing carries over into the next.
    for (const auto& c : cases) {
        MemoryFileSystem fs;
        fs.addFolder("lib/Switch_1");
        fs.addFiles("lib/Switch_1", c.files);
        EXPECT_EQ(library::readCategoryLabel(fs, "lib/Switch_1"), c.label) << c.what;
    }
}

TEST(ReadCategoryLabel, FailuresKeepWhatWasFound) {
    MemoryFileSystem fs;
    fs.addFiles("lib/broken", {"Before.txt", "x.wav", "After.txt"});
    // The broken listing fails partway, yet Before, read before the failure, still comes back; an
    // unreadable or missing folder gives an empty label.
    fs.failAfter("lib/broken", 2);
    fs.addFiles("lib/locked", {"Hidden.txt"});
    fs.makeUnreadable("lib/locked");

    EXPECT_EQ(library::readCategoryLabel(fs, "lib/broken"), "Before");
    EXPECT_EQ(library::readCategoryLabel(fs, "lib/locked"), "");
    EXPECT_EQ(library::readCategoryLabel(fs, "lib/missing"), "");
}

TEST(ReadSwitchLabels, BackslashRootFindsTheSameFolders) {
    MemoryFileSystem fs;
    fs.addFiles("C:/Brinetones/Switch_1", {"Rain.txt"});
    fs.addFiles("C:/Brinetones/Switch_30", {"Gong.txt"});

    // The backslash root finds the folders added with forward slashes: Switch_1 lands at index 0
    // and Switch_30 at index 29, and a folder with no label stays empty.
    const auto labels = library::readSwitchLabels(fs, "C:\\Brinetones\\");
    EXPECT_EQ(labels[0], "Rain");
    EXPECT_EQ(labels[29], "Gong");
    EXPECT_EQ(labels[1], "");

    // Without a trailing separator the folders are looked for beside the root, not in it.
    const auto beside = library::readSwitchLabels(fs, "C:\\Brinetones");
    EXPECT_EQ(beside[0], "");
    EXPECT_EQ(beside[29], "");
}

class LabelsOnDisk : public testing::Test {
protected:
    TempFolder library;
};

TEST_F(LabelsOnDisk, ThirtyCaptionsInGridOrder) {
    for (int n = 1; n <= 30; ++n) {
        // Each folder also holds a recording, so the label is read from an ordinary listing.
        library.touch("Switch_" + std::to_string(n) + "/Label " + std::to_string(n) + ".txt");
        library.touch("Switch_" + std::to_string(n) + "/take1.wav");
    }
    library::RealFileSystem fs;
    const auto labels = library::readSwitchLabels(fs, library.root());
    for (int n = 1; n <= 30; ++n) {
        EXPECT_EQ(labels[n - 1], "Label " + std::to_string(n));
    }

    // path() has no trailing separator, so the Switch_n folders are looked for beside the library;
    // a root that does not exist gives thirty empty labels.
    const auto noSeparator = library::readSwitchLabels(fs, library.path().string());
    const auto missing = library::readSwitchLabels(fs, library.root() + "nowhere/");
    for (int k = 0; k < 30; ++k) {
        EXPECT_EQ(noSeparator[k], "") << "switch " << k + 1;
        EXPECT_EQ(missing[k], "") << "switch " << k + 1;
    }
}

TEST_F(LabelsOnDisk, OddNamesAndLinks) {
    namespace fs = std::filesystem;
    library.touch("Switch_1/Möwe und Kräne.txt");
    // Bytes that are not valid UTF-8 come back unchanged.
    library.touch("Switch_2/\xff\xfe bytes.txt");
    library.touch("elsewhere/Linked.txt");
    fs::create_directories(library.path() / "Switch_3");
    // The label comes from the link's own name, x, not from the target's name.
    fs::create_symlink(library.path() / "elsewhere/Linked.txt", library.path() / "Switch_3/x.txt");
    fs::create_symlink(library.path() / "elsewhere", library.path() / "Switch_4");
    library.touch("Switch_5/Kept.txt");
    fs::create_symlink(library.path() / "gone", library.path() / "Switch_5/Dangling.txt");
    // A folder whose name ends in .txt is not taken as a label.
    fs::create_directories(library.path() / "Switch_6/Folder.txt");

    library::RealFileSystem realFs;
    const auto labels = library::readSwitchLabels(realFs, library.root());
    EXPECT_EQ(labels[0], "Möwe und Kräne");
    EXPECT_EQ(labels[1], "\xff\xfe bytes");
    EXPECT_EQ(labels[2], "x") << "a link to a file is a file";
    EXPECT_EQ(labels[3], "Linked") << "a link to a folder is a folder";
    EXPECT_EQ(labels[4], "Kept") << "a dangling link is not a file";
    EXPECT_EQ(labels[5], "") << "a folder is not a label file";
}

TEST_F(LabelsOnDisk, DefaultRootIsAFolderUnderTheWorkingDirectory) {
    // On the real file system this makes a folder literally named C: inside the temporary folder,
    // so with the working directory moved there, the backslash root resolves relative to it.
    library.touch("C:/Brinetones/Switch_9/Drip.txt");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(library.path());
    library::RealFileSystem fs;
    const auto labels = library::readSwitchLabels(fs, "C:\\Brinetones\\");
    // The working directory is restored before checking, so later tests run from where they
    // started.
    std::filesystem::current_path(previous);
    EXPECT_EQ(labels[8], "Drip");
}
