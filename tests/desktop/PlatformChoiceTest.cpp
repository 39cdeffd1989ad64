/*
 * Checks desktop::preferredPlatform against a table of sessions, each an environment with the
 * platform it should produce. The function reads variables through a callback, so every case hands
 * it a lambda over its own map and never touches the process environment.
 */
#include "desktop/PlatformChoice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

struct Session {
    const char* what;
    std::map<std::string, std::string> environment;
    const char* platform;
};

TEST(PlatformChoice, X11WhereWaylandAlsoOffersItUnlessThePersonChose) {
    const Session sessions[] = {
        {"Wayland with XWayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, "xcb"},
        {"Wayland without X11", {{"WAYLAND_DISPLAY", "wayland-0"}}, ""},
        {"X11 alone", {{"DISPLAY", ":0"}}, ""},
        {"no display at all", {}, ""},
        {"a platform chosen",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}},
         ""},
        {"an empty choice is none",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", ""}},
         "xcb"},
        {"an empty Wayland display is none", {{"WAYLAND_DISPLAY", ""}, {"DISPLAY", ":0"}}, ""},
    };
    for (const Session& session : sessions) {
        // An absent name gives null, while a present name, even an empty one, gives a pointer into
        // the map; the empty-value rows show both count as unset.
        const auto read = [&session](const char* name) -> const char* {
            const auto found = session.environment.find(name);
            return found == session.environment.end() ? nullptr : found->second.c_str();
        };
        // session.what names the failing row in the message.
        EXPECT_EQ(desktop::preferredPlatform(read), session.platform) << session.what;
    }
}

} // namespace
