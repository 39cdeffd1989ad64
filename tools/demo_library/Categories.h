#pragma once

#include <span>
#include <string_view>

#include "Recipe.h"

namespace demo {

struct Category {
    // Doubles as the label file name and the button caption: short, and never containing '.'.
    std::string_view name;
    Recipe recipe;
};

// In switch order: the first entry goes to Switch_1.
std::span<const Category> categories();

} // namespace demo
