#pragma once
// Windows pipes whose reading end can wait for something else at the same
// time: a named pipe, overlapped on the reading side, which anonymous pipes
// cannot be. Internal to the platform layer.
#if defined(_WIN32)

#include <cstddef>

// A pipe from a child to this process: reading (overlapped, this
// process's) and writing (inheritable, for the child). False on failure.
bool CreateInboundPipe(void*& reading, void*& writing);

// Reads at most size bytes from the overlapped reading end; done is a
// manual-reset event of the caller's. While nothing comes, waits for
// `other` too (a process, an event; null: nothing else). Returns the bytes
// read, 0 at the pipe's end, -1 when other came first with nothing to read.
long ReadOrWait(void* reading, void* done, void* data, std::size_t size, void* other);

#endif
