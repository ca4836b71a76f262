#pragma once
// A debugger that the user attaches to a running process by hand.

// Lets any debugger of the same user attach (Linux' Yama otherwise allows
// only the process's ancestors).
void AllowDebuggers();
// True while a debugger is attached to this process.
bool DebuggerAttached();
