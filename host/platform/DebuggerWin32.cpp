/*
 * AllowDebuggers does nothing here; the system itself tells whether a debugger is attached.
 */
#if defined(_WIN32)

#include "host/platform/Debugger.h"

#include <windows.h>

void AllowDebuggers() {}

bool DebuggerAttached() { return IsDebuggerPresent() != 0; }

#endif
