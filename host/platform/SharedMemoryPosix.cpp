/*
 * Gives TSharedMemory its POSIX form: Create makes an unnamed memory file, sizes it with ftruncate
 * and maps it shared for reading and writing, while Attach parses the descriptor number handed to
 * the child and maps that same descriptor. Release undoes whatever a call managed to do and resets
 * all three fields, so every failure leaves an empty object and each Create or Attach starts from
 * one.
 */
#if !defined(_WIN32)

#include "host/platform/SharedMemory.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// An unnamed file in memory, closed on exec unless handed down on purpose.
int MemoryFile() {
#if defined(__linux__)
    return memfd_create("flipfield-board", MFD_CLOEXEC);
#else
    // Elsewhere a named object, unlinked at once.
    const std::string name = "/flipfield-" + std::to_string(getpid()) + "-" + std::to_string(std::rand());
    const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        // Unlinking at once leaves the open descriptor as the only reference, so the object goes
        // when its last holder closes it.
        shm_unlink(name.c_str());
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    return fd;
#endif
}

}  // namespace

TSharedMemory::~TSharedMemory() { Release(); }

void TSharedMemory::Release() {
    if (Block)
        munmap(Block, Length);
    if (Native >= 0)
        close(int(Native));
    Block = nullptr;
    Length = 0;
    Native = -1;
}

bool TSharedMemory::Create(std::size_t size) {
    Release();
    const int fd = MemoryFile();
    if (fd < 0)
        return false;
    Native = fd;
    if (ftruncate(fd, off_t(size)) != 0) {
        Release();
        return false;
    }
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (block == MAP_FAILED) {
        Release();
        return false;
    }
    Block = block;
    Length = size;
    return true;
}

bool TSharedMemory::Attach(const std::string& name, std::size_t size) {
    Release();
    char* end = nullptr;
    const long fd = std::strtol(name.c_str(), &end, 10);
    // Empty text, trailing characters or a negative number are refused; "7", for example, names
    // descriptor 7.
    if (name.empty() || *end || fd < 0)
        return false;
    Native = fd;
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, int(fd), 0);
    if (block == MAP_FAILED) {
        Release();
        return false;
    }
    Block = block;
    Length = size;
    return true;
}

#endif
