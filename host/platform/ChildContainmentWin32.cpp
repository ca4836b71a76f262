#if defined(_WIN32)
// On Windows the parent keeps its child within bounds (the child's job,
// made in ChildProcessWin32.cpp); the child has nothing to do.

#include "host/platform/ChildProcess.h"

bool LimitOwnMemory(std::uint64_t) { return true; }

int GuardProcessGroup(const std::string&, const std::string&) { return 2; }

#endif
