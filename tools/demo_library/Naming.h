#pragma once

#include <string>
#include <string_view>

namespace demo {

// "Sweep Up" -> "sweep-up": lower case, no spaces, and no dot, so a file name has exactly one.
std::string slugOf(std::string_view categoryName);

std::string folderName(int switchNumber);                               // "Switch_7"
std::string labelFileName(std::string_view categoryName);               // "Sweep Up.txt"
std::string recordingFileName(std::string_view categoryName, int take); // "sweep-up_2.wav"

} // namespace demo
