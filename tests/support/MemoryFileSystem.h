#pragma once

#include "library/FileSystem.h"

#include <map>
#include <string>
#include <vector>

// A folder tree held in memory, for tests that need a given enumeration order or a given
// failure. Entries are listed in the order they were added.
class MemoryFileSystem final : public library::FileSystem {
public:
    // Creates the folder, and its parents, if they do not exist yet.
    void addFolder(const std::string& path);
    // Adds a file to the folder, creating the folder if needed.
    void addFile(const std::string& folderPath, const std::string& name);
    void addFiles(const std::string& folderPath, const std::vector<std::string>& names);
    // The folder exists but cannot be opened.
    void makeUnreadable(const std::string& path);
    // Reading the folder fails after this many entries (files and subfolders counted separately).
    void failAfter(const std::string& path, std::size_t entries);

    bool forEachFile(const std::string& folderPath, const Visitor& visit) const override;
    bool forEachSubfolder(const std::string& folderPath, const Visitor& visit) const override;

private:
    struct Folder {
        std::vector<std::string> files;
        std::vector<std::string> subfolders;
        bool unreadable = false;
        std::size_t failAfter = static_cast<std::size_t>(-1);
    };

    static std::string key(const std::string& path);
    Folder& folderAt(const std::string& path);
    bool list(const std::string& folderPath, const std::vector<std::string> Folder::*entries,
              const Visitor& visit) const;

    std::map<std::string, Folder> folders_;
};
