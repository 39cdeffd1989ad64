/*
 * Exercises RealFileSystem against a temporary folder on disk. forEachFile reports only the
 * regular files directly inside a folder, and forEachSubfolder reports only its immediate
 * subfolders, each by bare name. The listing order comes from the disk, so results are sorted
 * before they are compared. A callback that returns false stops the walk, yet the call still
 * reports success.
 */
#include "TempFolder.h"

#include "library/RealFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(RealFileSystem, SeparatesFilesFromFoldersAndStopsWhenAsked) {
    TempFolder folder;
    folder.touch("b.wav");
    folder.touch("a.txt");
    folder.touch("sub/inner.wav");
    std::filesystem::create_directories(folder.path() / "other");

    library::RealFileSystem fs;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    ASSERT_TRUE(fs.forEachFile(folder.root(), [&](std::string_view n) {
        files.emplace_back(n);
        return true;
    }));
    ASSERT_TRUE(fs.forEachSubfolder(folder.root(), [&](std::string_view n) {
        folders.emplace_back(n);
        return true;
    }));
    EXPECT_EQ(sorted(files), (std::vector<std::string>{"a.txt", "b.wav"}));
    EXPECT_EQ(sorted(folders), (std::vector<std::string>{"other", "sub"}));

    int visited = 0;
    // The callback returns false on its first call (++visited becomes 1, which is not below 1), so
    // exactly one file is visited and the early stop still counts as true.
    EXPECT_TRUE(fs.forEachFile(folder.root(), [&](std::string_view) { return ++visited < 1; }));
    EXPECT_EQ(visited, 1);
}

TEST(RealFileSystem, MissingFolderOrAFileIsAnError) {
    TempFolder folder;
    folder.touch("plain.wav");
    library::RealFileSystem fs;
    const auto never = [](std::string_view) { return true; };
    // A missing path and a path that names a file both make the walk fail rather than report
    // nothing.
    EXPECT_FALSE(fs.forEachFile(folder.root() + "missing", never));
    EXPECT_FALSE(fs.forEachFile(folder.root() + "plain.wav", never));
    EXPECT_FALSE(fs.forEachSubfolder("", never));
}
