#if defined(_WIN32)

#include "platform/FileLock.h"

#include <filesystem>
#include <string>
#include <windows.h>

namespace {

std::wstring WidePath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

}  // namespace

TFileLock& TFileLock::operator=(TFileLock&& other) noexcept {
    if (this != &other) {
        Unlock();
        Handle = other.Handle;
        Path = std::move(other.Path);
        other.Handle = NoHandle;
    }
    return *this;
}

bool TFileLock::TryLock(const std::string& path) {
    Unlock();
    // Not shared for deletion: nobody removes the file of a running copy.
    const HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // The lock belongs to this handle: a second one, also of this process,
    // is refused.
    OVERLAPPED whole{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        CloseHandle(file);
        return false;
    }
    Handle = reinterpret_cast<std::intptr_t>(file);
    Path = path;
    return true;
}

void TFileLock::Unlock() {
    if (Handle != NoHandle)
        CloseHandle(reinterpret_cast<HANDLE>(Handle));
    Handle = NoHandle;
}

unsigned long long CurrentProcessNumber() { return GetCurrentProcessId(); }

void TFileLock::UnlockAndRemove() {
    if (Handle == NoHandle)
        return;
    // A file open without shared deletion cannot be deleted, not even by
    // its holder: closed first. A copy that opens it in between keeps it,
    // and removes it itself once it finds nothing beside it.
    Unlock();
    DeleteFileW(WidePath(Path).c_str());
}

#endif
