#pragma once

#include <filesystem>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as a library root: its path with a trailing separator.
    std::string root() const { return path_.string() + "/"; }
    // The path of a file directly in this folder.
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Creates an empty file (and its folders) at a path relative to this folder.
    void touch(const std::filesystem::path& relative) const;

private:
    std::filesystem::path path_;
};
