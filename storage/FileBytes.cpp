#include "storage/FileBytes.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::FILE* OpenFile(const std::string& path, bool write) {
#if defined(_WIN32)
    return _wfopen(FilePath(path).c_str(), write ? L"wb" : L"rb");
#else
    return std::fopen(path.c_str(), write ? "wb" : "rb");
#endif
}

}  // namespace

std::filesystem::path FilePath(const std::string& path) {
#if defined(_WIN32)
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
#else
    return std::filesystem::path(path);
#endif
}

bool ReadFileHead(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
    std::unique_ptr<std::FILE, FileCloser> file(OpenFile(path, false));
    if (!file)
        return false;
    bytes.resize(maxBytes);
    const std::size_t read = std::fread(bytes.data(), 1, maxBytes, file.get());
    bytes.resize(read);
    // A folder opens on some systems and fails on the first read.
    return !std::ferror(file.get());
}

bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string temporary = path + ".tmp";
    std::FILE* file = OpenFile(temporary, true);
    if (!file)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;

    std::error_code error;
    if (written) {
        std::filesystem::rename(FilePath(temporary), FilePath(path), error);
        if (!error)
            return true;
    }
    std::filesystem::remove(FilePath(temporary), error);
    return false;
}

void RemoveFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_directory(FilePath(path), error))
        std::filesystem::remove(FilePath(path), error);
}
