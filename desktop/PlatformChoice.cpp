/*
 * Chooses Qt's platform plugin from environment variables: preferredPlatform decides through a
 * reader passed in, and choosePlatform gives it getenv and writes any answer back.
 */
#include "desktop/PlatformChoice.h"

#include <cstdlib>

namespace desktop {
namespace {

bool isSet(const EnvironmentReader& environment, const char* name) {
    const char* value = environment(name);
    // An empty value counts as unset, so an empty QT_QPA_PLATFORM does not block the X11 choice.
    return value != nullptr && *value != '\0';
}

} // namespace

std::string preferredPlatform(const EnvironmentReader& environment) {
    if (isSet(environment, "QT_QPA_PLATFORM")) {
        return {};
    }
    // Both must be set; with either one alone the choice is left to Qt.
    if (isSet(environment, "WAYLAND_DISPLAY") && isSet(environment, "DISPLAY")) {
        return "xcb";
    }
    return {};
}

void choosePlatform() {
    const std::string platform =
        preferredPlatform([](const char* name) { return std::getenv(name); });
    if (!platform.empty()) {
        setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    }
}

} // namespace desktop
