/*
 * Builds a pipe from a child to this process as a named pipe, so that its reading end can be
 * overlapped and a read can wait on another handle as well. ReadOrWait starts one overlapped read
 * that signals the caller's manual-reset event, waits for it or for other, and cancels the read
 * when something else woke the wait.
 */
#if defined(_WIN32)

#include "host/platform/PipeWin32.h"

#include <cstdint>
#include <string>
#include <windows.h>

bool CreateInboundPipe(void*& reading, void*& writing) {
    reading = writing = nullptr;
    // A name of this process's own; a name taken (by a process that had
    // this id before) is tried again with a later tick.
    for (int attempt = 0; attempt < 8; ++attempt) {
        LARGE_INTEGER tick{};
        QueryPerformanceCounter(&tick);
        const std::wstring name = L"\\\\.\\pipe\\flipfield-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(reinterpret_cast<std::uintptr_t>(&reading)) + L"-" +
                                  std::to_wstring(tick.QuadPart) + L"-" + std::to_wstring(attempt);
        // The first-instance flag makes creation fail on a name already in use; with one instance
        // only, the client opened below is its sole writer.
        const HANDLE server = CreateNamedPipeW(
            name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 65536, 65536, 0, nullptr);
        if (server == INVALID_HANDLE_VALUE)
            continue;
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        const HANDLE client =
            CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (client == INVALID_HANDLE_VALUE) {
            CloseHandle(server);
            continue;
        }
        reading = server;
        writing = client;
        return true;
    }
    return false;
}

long ReadOrWait(void* reading, void* done, void* data, std::size_t size, void* other) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = done;
    ResetEvent(done);
    DWORD got = 0;
    if (!ReadFile(reading, data, DWORD(size), nullptr, &overlapped) && GetLastError() != ERROR_IO_PENDING)
        return 0;  // the writers have gone
    // The read first: what came before the other is taken.
    const HANDLE waits[2] = {done, other};
    const DWORD woke = WaitForMultipleObjects(other ? 2 : 1, waits, FALSE, INFINITE);
    const bool otherFirst = woke == WAIT_OBJECT_0 + 1;
    // Cancelled unless the read itself woke the wait; waiting for its result then still counts the
    // bytes it took before the cancel.
    if (woke != WAIT_OBJECT_0)
        CancelIoEx(reading, &overlapped);
    // Nothing read: -1 when other woke the wait, else 0.
    if (!GetOverlappedResult(reading, &overlapped, &got, TRUE) || got == 0)
        return otherFirst ? -1 : 0;
    return long(got);
}

#endif
