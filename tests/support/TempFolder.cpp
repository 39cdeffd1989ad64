/*
 * Gives each test a private folder: the constructor makes a uniquely named one in the system
 * temporary folder, touch fills it with empty files, and the destructor deletes the whole tree.
 */
#include "TempFolder.h"

#include <fstream>
#include <stdexcept>
#include <stdlib.h>

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelorin-XXXXXX").string();
    // mkdtemp rewrites the trailing X characters in place, so after this call the string itself is
    // the new folder's path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // Every filesystem call below reports into this instead of throwing, because a destructor must
    // not throw.
    std::error_code ignored;
    // Folders a test made unreadable must be opened up again before they can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::touch(const std::filesystem::path& relative) const {
    const auto full = path_ / relative;
    std::filesystem::create_directories(full.parent_path());
    // Opening for output creates the file, or truncates an existing one to empty.
    std::ofstream(full, std::ios::binary).flush();
}
