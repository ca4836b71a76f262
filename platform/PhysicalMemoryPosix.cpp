#if !defined(_WIN32)

#include "platform/PhysicalMemory.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The value of "key:   <n> kB" in bytes, or false.
bool Field(std::string_view text, std::string_view key, std::uint64_t& bytes) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':')
            continue;
        line.remove_prefix(key.size() + 1);
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        std::uint64_t kilobytes = 0;
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
        if (error != std::errc() || std::string_view(rest, line.data() + line.size()) != " kB")
            return false;
        bytes = kilobytes * 1024;
        return true;
    }
    return false;
}

}  // namespace

bool ParseMemInfo(std::string_view text, TPhysicalMemory& memory) {
    // MemAvailable, not MemFree: the page cache the kernel gives back on
    // demand counts as free, as the Windows figure counts its standby list.
    TPhysicalMemory read;
    if (!Field(text, "MemTotal", read.Total) || !Field(text, "MemAvailable", read.Free))
        return false;
    memory = read;
    return true;
}

bool QueryPhysicalMemory(TPhysicalMemory& memory) {
    std::ifstream file("/proc/meminfo");
    if (!file)
        return false;
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return ParseMemInfo(text, memory);
}

#endif
