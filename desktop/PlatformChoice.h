#pragma once

#include <functional>
#include <string>

namespace desktop {

// Reads an environment variable: its value, or nullptr when it is not set.
using EnvironmentReader = std::function<const char*(const char* name)>;

// The windows are placed at positions the program chooses, which Wayland does not let a client
// do. So in a Wayland session that also offers X11 (XWayland), the program runs on X11, unless
// the person has chosen a platform plugin themselves with QT_QPA_PLATFORM.
//
// Returns the platform to ask Qt for, or an empty string to leave the choice to Qt.
std::string preferredPlatform(const EnvironmentReader& environment);

// Applies preferredPlatform() to the process environment. Must run before the application
// object is made and before any other thread exists.
void choosePlatform();

} // namespace desktop
