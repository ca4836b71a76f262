/*
 * Reads the player process's limits from the environment.
 */
#include "host/PlayerLimits.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

std::uint64_t PlayerMemoryLimitMiB(const char* text) {
    if (!text || !*text)
        return DefaultPlayerMemoryLimitMiB;
    std::uint64_t mebibytes = 0;
    const char* end = text + std::strlen(text);
    // from_chars takes no sign or spaces, and last must reach the end: "512" gives 512, while
    // "512MB" or "32" give the default 8192.
    const auto [last, error] = std::from_chars(text, end, mebibytes);
    if (error != std::errc() || last != end || mebibytes < 64 || mebibytes > 1048576)
        return DefaultPlayerMemoryLimitMiB;
    return mebibytes;
}

std::uint64_t PlayerMemoryLimitMiB() { return PlayerMemoryLimitMiB(std::getenv("FLIPFIELD_PLAYER_MEMORY_MB")); }

bool PlayerDebugging() {
    const char* value = std::getenv("FLIPFIELD_PLAYER_DEBUG");
    return value && *value && std::strcmp(value, "0") != 0;
}

bool PlayerDebugWaitsFor(const std::string& fileName) {
    if (!PlayerDebugging())
        return false;
    const std::string value = std::getenv("FLIPFIELD_PLAYER_DEBUG");
    // Any other set value, such as "yes", lifts the time limits but makes no process wait.
    return value == "1" || value == fileName;
}
