/*
 * On Windows, reports whether a debugger is attached; allowing debuggers needs no step.
 */
#if defined(_WIN32)

#include "game/platform/Debugger.h"

#include <windows.h>

void AllowDebuggers() {}

bool DebuggerAttached() { return IsDebuggerPresent() != 0; }

#endif
