#include "storage/FileBytes.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <algorithm>
#include <windows.h>
#undef ReplaceFile  // windows.h's macro would rename ours
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

void AppendHex(std::string& text, unsigned long long value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    text.append(digits, end);
}

// A name beside path that no other save uses: the process id tells running
// copies apart, the clock one save from the next; a clash with any existing
// file is caught by the exclusive create and tried again under attempt + 1.
std::string TemporaryName(const std::string& path, int attempt) {
#if defined(_WIN32)
    const unsigned long long process = GetCurrentProcessId();
#else
    const unsigned long long process = static_cast<unsigned long long>(getpid());
#endif
    const auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::string name = path + ".";
    AppendHex(name, process);
    name += '-';
    AppendHex(name, ticks + static_cast<unsigned long long>(attempt));
    return name + ".tmp";
}

constexpr int CreateAttempts = 16;

#if !defined(_WIN32)

class TDescriptor {
public:
    explicit TDescriptor(int descriptor) : Descriptor(descriptor) {}
    ~TDescriptor() { Close(); }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return Descriptor; }
    void Reset(int descriptor) {
        Close();
        Descriptor = descriptor;
    }
    bool Close() {
        const int descriptor = Descriptor;
        Descriptor = -1;
        return descriptor < 0 || close(descriptor) == 0;
    }

private:
    int Descriptor;
};

bool WriteAll(int descriptor, std::span<const std::uint8_t> bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t written = write(descriptor, bytes.data() + at, bytes.size() - at);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += static_cast<std::size_t>(written);
    }
    return true;
}

// A rename reaches the disk with its folder; a folder that cannot be synced
// still holds the new file, so the save stands.
void SyncFolderOf(const std::string& path) {
    const std::string parent = FilePath(path).parent_path().string();
    const char* const folder = parent.empty() ? "." : parent.c_str();
    TDescriptor descriptor(open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.Get() >= 0)
        fsync(descriptor.Get());
}

#endif

}  // namespace

std::filesystem::path FilePath(const std::string& path) {
#if defined(_WIN32)
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
#else
    return std::filesystem::path(path);
#endif
}

#if defined(_WIN32)

bool ReadFileHead(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
    // A folder does not open this way; a pipe or a device opens without
    // waiting and is refused by its type. Sharing delete lets another copy's
    // save replace the file meanwhile.
    const HANDLE file = CreateFileW(FilePath(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool read = GetFileType(file) == FILE_TYPE_DISK;
    std::size_t got = 0;
    bytes.resize(maxBytes);
    while (read && got < maxBytes) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(maxBytes - got, 1u << 20));
        DWORD done = 0;
        read = ReadFile(file, bytes.data() + got, chunk, &done, nullptr) != 0;
        if (done == 0)
            break;
        got += done;
    }
    bytes.resize(got);
    CloseHandle(file);
    return read;
}

bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < CreateAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = FilePath(TemporaryName(path, attempt)).wstring();
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool written = true;
    for (std::size_t at = 0; written && at < bytes.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - at, 1u << 20));
        DWORD done = 0;
        written = WriteFile(file, bytes.data() + at, chunk, &done, nullptr) && done > 0;
        at += done;
    }
    written = FlushFileBuffers(file) && written;
    written = CloseHandle(file) && written;
    if (written && MoveFileExW(temporary.c_str(), FilePath(path).c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileW(temporary.c_str());
    return false;
}

#else

bool ReadFileHead(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
    // Opened without blocking, as a FIFO would wait for a writer; anything
    // but a regular file (a FIFO, a device, a folder) is refused as if missing.
    TDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    if (file.Get() < 0 || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    std::size_t got = 0;
    bytes.resize(maxBytes);
    while (got < maxBytes) {
        const ssize_t count = read(file.Get(), bytes.data() + got, maxBytes - got);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            break;
        got += static_cast<std::size_t>(count);
    }
    bytes.resize(got);
    return true;
}

bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    // Created exclusively and never through a link, so nothing but this save
    // ever writes to it; permissions as any new file gets them.
    std::string temporary;
    TDescriptor file(-1);
    for (int attempt = 0; attempt < CreateAttempts && file.Get() < 0; ++attempt) {
        temporary = TemporaryName(path, attempt);
        file.Reset(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (file.Get() < 0 && errno != EEXIST)
            return false;
    }
    if (file.Get() < 0)
        return false;

    // The file being replaced keeps its permissions.
    struct stat previous;
    bool written = stat(path.c_str(), &previous) != 0 || !S_ISREG(previous.st_mode) ||
                   fchmod(file.Get(), previous.st_mode & 0777) == 0;
    written = written && WriteAll(file.Get(), bytes) && fsync(file.Get()) == 0;
    written = file.Close() && written;
    if (written && rename(temporary.c_str(), path.c_str()) == 0) {
        SyncFolderOf(path);
        return true;
    }
    unlink(temporary.c_str());
    return false;
}

#endif

void RemoveFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_directory(FilePath(path), error))
        std::filesystem::remove(FilePath(path), error);
}
