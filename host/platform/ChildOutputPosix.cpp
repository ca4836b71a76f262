/*
 * Two pipes per child: one carries the child's output to a reader thread, the other exists only to
 * wake that thread when Stop writes a byte. Read polls both without timeout; after the stop byte
 * it reads only what is already in the pipe, at most 256 more times, and then ends any open line.
 */
#if !defined(_WIN32)

#include "host/platform/ChildOutput.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

void Close(int& fd) {
    if (fd >= 0)
        close(fd);
    fd = -1;
}

}  // namespace

TChildOutput::~TChildOutput() {
    Stop();
    Close(Parent);
    Close(Child);
}

bool TChildOutput::Open() {
    int ends[2], stop[2];
    // Both pipes are close-on-exec; the child end reaches the child through ChildEnd.
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    if (pipe2(stop, O_CLOEXEC) != 0) {
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    Parent = ends[0];
    Child = ends[1];
    StopRead = stop[0];
    StopWrite = stop[1];
    // Non-blocking, so a read never stalls once poll has reported the pipe.
    fcntl(Parent, F_SETFL, O_NONBLOCK);
    return true;
}

std::intptr_t TChildOutput::ChildEnd() const { return Child; }

void TChildOutput::Forward(const std::string& label) {
    // With the parent's copy closed, the read sees end of file once the child and whatever
    // inherited its end close theirs.
    Close(Child);
    if (Parent >= 0)
        Reader = std::thread(&TChildOutput::Read, this, TOutputLines(label, TOutputLines::DefaultCap, WriteToStandardError));
}

void TChildOutput::Read(TOutputLines lines) {
    char buffer[4096];
    bool stopping = false;
    // Once stopping, a writer that goes on (one that left the child's group)
    // is not followed for long.
    for (int left = 256; left > 0; left -= stopping ? 1 : 0) {
        pollfd watched[2] = {{Parent, POLLIN, 0}, {StopRead, POLLIN, 0}};
        // Once stopping, only what is there already is read.
        const int ready = poll(watched, stopping ? 1 : 2, stopping ? 0 : -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        if (watched[0].revents) {
            const ssize_t got = read(Parent, buffer, sizeof buffer);
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (got <= 0)
                break;  // every writer has gone
            lines.Feed(buffer, std::size_t(got));
        } else if (watched[1].revents) {
            stopping = true;
        }
    }
    lines.Finish();
}

void TChildOutput::Stop() {
    if (Reader.joinable()) {
        const char stop = 1;
        // Retried on EINTR so the byte surely reaches the poll before the join.
        while (write(StopWrite, &stop, 1) < 0 && errno == EINTR) {
        }
        Reader.join();
    }
    // A second Stop finds Reader not joinable and only closes again; Close accepts -1.
    Close(StopRead);
    Close(StopWrite);
}

#endif
