#if !defined(_WIN32)

#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // flock, not fcntl: its lock belongs to this open file, so a second
    // object of the same process is refused too, and closing some other
    // descriptor of the file does not drop it.
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    // The holder may have deleted the file between the open and the lock:
    // a lock on a name that now holds another file (or none) locks nothing.
    struct stat opened {}, named {};
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0 || fstat(descriptor, &opened) != 0 ||
        stat(path.c_str(), &named) != 0 || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
        close(descriptor);
        return false;
    }
    Handle = descriptor;
    Path = path;
    return true;
}

void TFileLock::Unlock() {
    if (Handle != NoHandle)
        close(static_cast<int>(Handle));
    Handle = NoHandle;
}

unsigned long long CurrentProcessNumber() { return static_cast<unsigned long long>(getpid()); }

void TFileLock::UnlockAndRemove() {
    if (Handle == NoHandle)
        return;
    // Deleted while still locked, so nobody locks it on the way out.
    unlink(Path.c_str());
    Unlock();
}

#endif
