#pragma once

#include <string>
#include <string_view>

namespace library {

// The library root is used verbatim as a prefix: no separator is ever inserted after it, so
// "C:\Brinetones" + "Switch_1" names "C:\BrinetonesSwitch_1". Library paths may be written
// with "\" (the stored default root does); on this platform both "\" and "/" separate pieces.
std::string categoryFolder(std::string_view root, int switchNumber);

// The same path with every "\" turned into "/", ready for the operating system.
// "C:\Brinetones\" becomes the relative folder "C:/Brinetones/".
std::string toNativePath(std::string_view libraryPath);

// The last piece of a path split at "\" (and at "/", its equal here): the bare file name.
std::string_view bareFileName(std::string_view path);

} // namespace library
