#pragma once

#include <filesystem>
#include <vector>

#include "Plan.h"

namespace demo {

// Replaces any file at `path`. Throws std::runtime_error carrying libsndfile's message.
void writeWav(const std::filesystem::path& path, const FileFormat& format,
              const std::vector<float>& interleaved);

} // namespace demo
