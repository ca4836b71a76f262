#if defined(_WIN32)

#include "platform/PhysicalMemory.h"

#include <windows.h>

bool QueryPhysicalMemory(TPhysicalMemory& memory) {
    // The Ex form: GlobalMemoryStatus's 32-bit fields top out at 4 GiB.
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        return false;
    memory.Total = status.ullTotalPhys;
    memory.Free = status.ullAvailPhys;
    return true;
}

#endif
