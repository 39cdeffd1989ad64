// ALSA loads its plugins (and, through them, libraries such as the JACK and PulseAudio clients)
// while PortAudio looks over the devices, and unloads them again afterwards. Some of those
// libraries keep small allocations for the life of the process, pointed to only from their own
// globals; once a library is unloaded the leak checker sees those blocks orphaned and reports
// them against "<unknown module>", a leak that is neither ours nor real. Holding every plugin
// open from the start keeps those blocks reachable, so the checker still sees ours.
#include <dlfcn.h>

#include <filesystem>

namespace {

bool holdPlugins() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(PELORIN_ALSA_PLUGIN_DIR, error)) {
        dlopen(entry.path().c_str(), RTLD_NOW);
    }
    return true;
}

[[maybe_unused]] const bool pluginsHeld = holdPlugins();

} // namespace
