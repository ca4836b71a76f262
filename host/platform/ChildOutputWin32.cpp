/*
 * The same forwarding as on POSIX, over an overlapped pipe from CreateInboundPipe and a
 * manual-reset Stopping event. Read calls ReadOrWait with Stopping until it returns nothing, then
 * drains what PeekNamedPipe reports waiting, up to 256 reads, and ends any open line.
 */
#if defined(_WIN32)

#include "host/platform/ChildOutput.h"
#include "host/platform/PipeWin32.h"

#include <windows.h>

namespace {

void Close(void*& handle) {
    if (handle)
        CloseHandle(handle);
    handle = nullptr;
}

}  // namespace

TChildOutput::~TChildOutput() {
    Stop();
    Close(Parent);
    Close(Child);
    Close(Stopping);
}

bool TChildOutput::Open() {
    // Manual reset and initially unset: once Stop sets it, it stays set for every later wait.
    Stopping = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return Stopping && CreateInboundPipe(Parent, Child);
}

std::intptr_t TChildOutput::ChildEnd() const { return reinterpret_cast<std::intptr_t>(Child); }

void TChildOutput::Forward(const std::string& label) {
    Close(Child);
    if (Parent)
        Reader =
            std::thread(&TChildOutput::Read, this, TOutputLines(label, TOutputLines::DefaultCap, WriteToStandardError));
}

void TChildOutput::Read(TOutputLines lines) {
    // Per reader thread; when it cannot be made nothing is read, but Finish still runs.
    const HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    char buffer[4096];
    if (done) {
        for (;;) {
            const long got = ReadOrWait(Parent, done, buffer, sizeof buffer, Stopping);
            if (got <= 0)
                break;
            lines.Feed(buffer, std::size_t(got));
        }
        // Stopping: what the pipe holds now, and no more, since a writer
        // may go on.
        DWORD waiting = 0;
        // Ends after 256 reads, when the peek fails, or when nothing is waiting.
        for (int left = 256; left > 0 && PeekNamedPipe(Parent, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0;
             --left) {
            // No stop event here, since Stopping is already set.
            const long got = ReadOrWait(Parent, done, buffer, sizeof buffer, nullptr);
            if (got <= 0)
                break;
            lines.Feed(buffer, std::size_t(got));
        }
        CloseHandle(done);
    }
    lines.Finish();
}

void TChildOutput::Stop() {
    if (Reader.joinable()) {
        // Handles stay open; the destructor closes them after this.
        SetEvent(Stopping);
        Reader.join();
    }
}

#endif
