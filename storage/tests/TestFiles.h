#pragma once
// What the file tests share: a fresh folder per test, raw file access, and
// ways to make a write fail while the old file stays in place.

#include "storage/FileBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

// Paths as the storage functions take them: UTF-8 (Windows' narrow string
// of a path is in the ANSI code page instead).
inline std::string Utf8(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Removed with everything in it afterwards. Path ends with the separator, as
// the program folder does.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        Folder = std::filesystem::temp_directory_path() /
                 ("flipfield-storage-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(Folder);
        Path = Utf8(Folder / "");
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(Folder, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path Folder;
    std::string Path;
};

// The names in the folder, sorted: what a save leaves behind.
inline std::vector<std::string> FileNames(const TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Folder))
        names.push_back(Utf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(FilePath(path), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(FilePath(path), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

inline void PutU32At(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Limits of a process that make every save fail, whoever runs the tests
// (permissions do not stop root).
enum class WriteFailure {
    NoTemporary,  // no file can be opened, so no temporary is created
    DiskFull,     // a file can't grow past 16 bytes: the write comes up short
};

inline const char* NameOf(WriteFailure failure) {
    return failure == WriteFailure::NoTemporary ? "NoTemporary" : "DiskFull";
}

inline void PrintTo(WriteFailure failure, std::ostream* os) { *os << NameOf(failure); }

// Windows has neither fork nor resource limits: the failed-write tests are
// built for POSIX systems only.
#if !defined(_WIN32)
// Runs save in a child process under the failure's limit, so the test's own
// process keeps its limits, and returns what save reported.
inline bool SavesDespite(WriteFailure failure, const std::function<bool()>& save) {
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // an oversized write then fails instead of ending the process
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = failure == WriteFailure::DiskFull ? 16 : 0;
        if (setrlimit(failure == WriteFailure::DiskFull ? RLIMIT_FSIZE : RLIMIT_NOFILE, &limit) != 0)
            _exit(2);
        _exit(save() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        ADD_FAILURE() << "the saving process did not finish its save";
        return true;
    }
    return WEXITSTATUS(status) == 0;
}
#endif
