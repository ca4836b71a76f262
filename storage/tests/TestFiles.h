#pragma once
// What the file tests share: a fresh folder per test, raw file access, and
// ways to make a write fail while the old file stays in place.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

// Removed with everything in it afterwards. Path ends with the separator, as
// the program folder does.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        Folder = std::filesystem::temp_directory_path() /
                 ("flipfield-storage-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(Folder);
        Path = (Folder / "").string();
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

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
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

enum class WriteFailure {
    TemporaryBlocked,  // a folder stands where the temporary file goes
    DiskFull,          // the temporary leads to /dev/full: every byte is refused
};

inline const char* NameOf(WriteFailure failure) {
    return failure == WriteFailure::TemporaryBlocked ? "TemporaryBlocked" : "DiskFull";
}

inline void PrintTo(WriteFailure failure, std::ostream* os) { *os << NameOf(failure); }

// Makes the next write of path fail; false when this system cannot.
inline bool ArrangeWriteFailure(const std::string& path, WriteFailure failure) {
    std::error_code error;
    if (failure == WriteFailure::TemporaryBlocked)
        return std::filesystem::create_directory(path + ".tmp", error);
    if (!std::filesystem::exists("/dev/full", error))
        return false;
    std::filesystem::create_symlink("/dev/full", path + ".tmp", error);
    return !error;
}
