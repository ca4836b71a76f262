#pragma once
// A block of memory shared with a child process: made by the parent, handed
// down when the child starts, mapped again by the child. Unnamed: nothing
// is left behind when both have gone.

#include <cstddef>
#include <cstdint>
#include <string>

class TSharedMemory {
public:
    TSharedMemory() = default;
    ~TSharedMemory();
    TSharedMemory(const TSharedMemory&) = delete;
    TSharedMemory& operator=(const TSharedMemory&) = delete;

    // In the parent: a new zero-filled block of size bytes.
    bool Create(std::size_t size);
    // In the child: the block its parent handed down, named as Name() named it.
    bool Attach(const std::string& name, std::size_t size);

    void* Address() const { return Block; }
    std::size_t Size() const { return Length; }
    // The system's handle of the block (a file descriptor, a HANDLE), for the
    // child process to inherit.
    std::intptr_t Handle() const { return Native; }

private:
    void Release();

    void* Block = nullptr;
    std::size_t Length = 0;
    std::intptr_t Native = -1;
};
