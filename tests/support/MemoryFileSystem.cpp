/*
 * Keeps an in-memory folder tree in a map keyed by normalised path, where each folder holds its
 * files and subfolders in the order they were added. Every adder and fault setter goes through
 * folderAt, which creates the folder on first use and lists it as a subfolder of its parent,
 * creating that parent the same way. Both enumerations share list, which picks the files or the
 * subfolders by member pointer and fails on an empty, unknown or unreadable path, or when the
 * failAfter index is reached.
 */
#include "MemoryFileSystem.h"

#include "library/LibraryPath.h"

std::string MemoryFileSystem::key(const std::string& path) {
    std::string k = library::toNativePath(path);
    // Trailing slashes are dropped so "/a/b/" and "/a/b" reach the same folder, but a lone "/" is
    // kept.
    while (k.size() > 1 && k.back() == '/') {
        k.pop_back();
    }
    return k;
}

MemoryFileSystem::Folder& MemoryFileSystem::folderAt(const std::string& path) {
    const std::string k = key(path);
    if (auto found = folders_.find(k); found != folders_.end()) {
        return found->second;
    }
    const auto cut = k.find_last_of('/');
    // The parent is linked only when the folder is first created, so it is never listed twice. A
    // cut at 0, as in "/a", stops at the root without adding "/".
    if (cut != std::string::npos && cut > 0) {
        folderAt(k.substr(0, cut)).subfolders.push_back(k.substr(cut + 1));
    }
    return folders_[k];
}

void MemoryFileSystem::addFolder(const std::string& path) {
    folderAt(path);
}

void MemoryFileSystem::addFile(const std::string& folderPath, const std::string& name) {
    folderAt(folderPath).files.push_back(name);
}

void MemoryFileSystem::addFiles(const std::string& folderPath,
                                const std::vector<std::string>& names) {
    auto& files = folderAt(folderPath).files;
    files.insert(files.end(), names.begin(), names.end());
}

void MemoryFileSystem::makeUnreadable(const std::string& path) {
    folderAt(path).unreadable = true;
}

void MemoryFileSystem::failAfter(const std::string& path, std::size_t entries) {
    folderAt(path).failAfter = entries;
}

bool MemoryFileSystem::list(const std::string& folderPath,
                            const std::vector<std::string> Folder::*entries,
                            const Visitor& visit) const {
    const auto found = folders_.find(key(folderPath));
    if (folderPath.empty() || found == folders_.end() || found->second.unreadable) {
        return false;
    }
    const Folder& folder = found->second;
    const auto& names = folder.*entries;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The check comes before the visit: with failAfter 2, entries 0 and 1 are visited, then
        // false is returned; failAfter 0 fails before any entry.
        if (i == folder.failAfter) {
            return false;
        }
        if (!visit(names[i])) {
            // A visitor that stops early ends the listing with success.
            return true;
        }
    }
    // If failAfter equals the number of names, the failure falls just after the last entry. For 3
    // names and failAfter 3, this returns false, while the default maximum returns true.
    return folder.failAfter > names.size();
}

bool MemoryFileSystem::forEachFile(const std::string& folderPath, const Visitor& visit) const {
    return list(folderPath, &Folder::files, visit);
}

bool MemoryFileSystem::forEachSubfolder(const std::string& folderPath, const Visitor& visit) const {
    return list(folderPath, &Folder::subfolders, visit);
}
