#pragma once
// Whether a process the tests learnt of (from a plug-in's log) has ended.

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#if defined(_WIN32)
#if !defined(NOMINMAX)
#define NOMINMAX
#endif
#include <windows.h>
#endif

// True once process pid has ended; a zombie that nobody collects counts
// (an orphan's new parent may never collect it in a container).
inline bool ProcessEnded(long pid) {
#if defined(_WIN32)
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!process)
        return true;
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
#else
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return true;
    const auto state = text.rfind(") ");
    return state != std::string::npos && state + 2 < text.size() && (text[state + 2] == 'Z' || text[state + 2] == 'X');
#endif
}

// Waits until process pid has ended; the test's own bound, well past any
// machine's delay.
inline bool WaitUntilEnded(long pid) {
    for (int i = 0; i < 20000; ++i) {
        if (ProcessEnded(pid))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}
