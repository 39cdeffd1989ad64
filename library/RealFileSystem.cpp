/*
 * Implements FileSystem with opendir and readdir. Both listings share one loop that skips the dot
 * entries and passes the visitor only the names of the wanted entry type. The type comes from
 * d_type when the file system reports one, and otherwise from a stat that follows links.
 */
#include "library/RealFileSystem.h"

#include "library/LibraryPath.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace library {
namespace {

enum class EntryType { File, Folder, Neither };

EntryType entryType(DIR* dir, const dirent* entry) {
    switch (entry->d_type) {
    case DT_REG:
        return EntryType::File;
    case DT_DIR:
        return EntryType::Folder;
    case DT_LNK:
    case DT_UNKNOWN:
        break; // only a stat tells what the link points to, or what this file system did not say
    default:
        return EntryType::Neither;
    }
    struct stat info {};
    // Flag 0 follows symbolic links; a failed stat, as for a dangling link, makes the entry
    // neither a file nor a folder.
    if (fstatat(dirfd(dir), entry->d_name, &info, 0) != 0) {
        return EntryType::Neither;
    }
    if (S_ISREG(info.st_mode)) {
        return EntryType::File;
    }
    return S_ISDIR(info.st_mode) ? EntryType::Folder : EntryType::Neither;
}

bool listEntries(const std::string& folderPath, EntryType wanted,
                 const FileSystem::Visitor& visit) {
    const std::string native = toNativePath(folderPath);
    DIR* dir = opendir(native.c_str());
    if (dir == nullptr) {
        return false;
    }
    bool ok = true;
    for (;;) {
        // readdir returns nullptr both at the end and on error, so errno is cleared first to tell
        // the two apart.
        errno = 0;
        const dirent* entry = readdir(dir);
        if (entry == nullptr) {
            ok = (errno == 0);
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        if (entryType(dir, entry) == wanted && !visit(entry->d_name)) {
            // A visitor that stops the listing early still leaves ok true.
            break;
        }
    }
    closedir(dir);
    return ok;
}

} // namespace

bool RealFileSystem::forEachFile(const std::string& folderPath, const Visitor& visit) const {
    return listEntries(folderPath, EntryType::File, visit);
}

bool RealFileSystem::forEachSubfolder(const std::string& folderPath, const Visitor& visit) const {
    return listEntries(folderPath, EntryType::Folder, visit);
}

} // namespace library
