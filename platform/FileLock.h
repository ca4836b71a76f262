#pragma once
// An exclusive lock on a file, held for as long as the object holds it and
// dropped by the system when the process ends in any way, a kill included.
// Locks of two objects exclude each other also inside one process.

#include <cstdint>
#include <string>
#include <utility>

class TFileLock {
public:
    TFileLock() = default;
    ~TFileLock() { Unlock(); }
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;
    TFileLock(TFileLock&& other) noexcept : Handle(other.Handle), Path(std::move(other.Path)) {
        other.Handle = NoHandle;
    }
    TFileLock& operator=(TFileLock&& other) noexcept;

    // Opens path (UTF-8), creating it when missing, and takes the lock
    // without waiting. False when another holder has it, or the file cannot
    // be opened or created; nothing is held then.
    bool TryLock(const std::string& path);
    bool IsLocked() const { return Handle != NoHandle; }
    // Drops the lock; the file stays.
    void Unlock();
    // Deletes the file and drops the lock. Whoever locks the same name
    // afterwards holds a new file.
    void UnlockAndRemove();

private:
    static constexpr std::intptr_t NoHandle = -1;
    std::intptr_t Handle = NoHandle;  // a descriptor, or a Windows HANDLE
    std::string Path;
};

// This process's number, which the files it keeps are named after.
unsigned long long CurrentProcessNumber();
