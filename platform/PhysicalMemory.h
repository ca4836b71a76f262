#pragma once
// The machine's physical memory as the system reports it, in bytes. Counts
// are 64-bit: machines with more than 4 GiB are shown as they are.

#include <cstdint>
#include <string_view>

struct TPhysicalMemory {
    std::uint64_t Total = 0;
    std::uint64_t Free = 0;  // available to programs without swapping
};

// False when the system cannot tell; memory is left as it was then.
bool QueryPhysicalMemory(TPhysicalMemory& memory);

#if !defined(_WIN32)
// The figures of a /proc/meminfo text: MemTotal and MemAvailable (kB).
bool ParseMemInfo(std::string_view text, TPhysicalMemory& memory);
#endif
