#include "storage/FileBytes.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool ReadFileHead(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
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
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;

    std::error_code error;
    if (written) {
        std::filesystem::rename(temporary, path, error);
        if (!error)
            return true;
    }
    std::filesystem::remove(temporary, error);
    return false;
}

void RemoveFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_directory(path, error))
        std::filesystem::remove(path, error);
}
