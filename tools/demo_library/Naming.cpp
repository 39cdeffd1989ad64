#include "Naming.h"

#include <cctype>

namespace demo {

std::string slugOf(std::string_view categoryName) {
    std::string slug;
    for (char c : categoryName) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u))
            slug += static_cast<char>(std::tolower(u));
        else if (!slug.empty() && slug.back() != '-')
            slug += '-';
    }
    while (!slug.empty() && slug.back() == '-')
        slug.pop_back();
    return slug;
}

std::string folderName(int switchNumber) {
    return "Switch_" + std::to_string(switchNumber);
}

std::string labelFileName(std::string_view categoryName) {
    return std::string(categoryName) + ".txt";
}

std::string recordingFileName(std::string_view categoryName, int take) {
    return slugOf(categoryName) + "_" + std::to_string(take) + ".wav";
}

} // namespace demo
