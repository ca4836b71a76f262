/*
 * Opens this process to tracing by any process of its user (Linux only) and reads its tracer's id
 * from /proc.
 */
#if !defined(_WIN32)

#include "host/platform/Debugger.h"

#include <fstream>
#include <string>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

void AllowDebuggers() {
#if defined(__linux__) && defined(PR_SET_PTRACER)
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
#endif
}

bool DebuggerAttached() {
    // "TracerPid:\t<pid>", 0 when nobody traces the process.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("TracerPid:", 0) == 0)
            return std::stol(line.substr(10)) != 0;
    // No TracerPid line, or no /proc at all: reported as not attached.
    return false;
}

#endif
