#include "platform/DataFolder.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#if defined(_WIN32)
#include <cstdlib>
#include <windows.h>
#else
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Created exclusively, so no file of anyone else's is touched; a name that
// is taken (left by a copy that was killed) is tried again with the next one.
constexpr int ProbeAttempts = 16;

std::string ProbeName(const std::string& folder, unsigned long long process, int attempt) {
    return folder + ".flipfield-probe-" + std::to_string(process) + "-" + std::to_string(attempt);
}

#if defined(_WIN32)

std::filesystem::path PathOf(const std::string& utf8) { return std::u8string(utf8.begin(), utf8.end()); }

std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool CanCreateFileIn(const std::string& folder) {
    for (int attempt = 0; attempt < ProbeAttempts; ++attempt) {
        // Gone again as soon as its handle closes.
        const std::wstring probe = PathOf(ProbeName(folder, GetCurrentProcessId(), attempt)).wstring();
        const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

#else

bool CanCreateFileIn(const std::string& folder) {
    for (int attempt = 0; attempt < ProbeAttempts; ++attempt) {
        const std::string probe = ProbeName(folder, static_cast<unsigned long long>(getpid()), attempt);
        const int file = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file >= 0) {
            close(file);
            unlink(probe.c_str());
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

#endif

}  // namespace

std::string UserDataFolder() {
#if defined(_WIN32)
    const wchar_t* base = _wgetenv(L"LOCALAPPDATA");
    if (!base || !*base)
        return {};
    return Utf8Of(std::filesystem::path(base) / "Flipfield" / "");
#else
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory
    // rules say.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return std::string(data) + (std::string_view(data).ends_with('/') ? "" : "/") + "flipfield/";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + (std::string_view(home).ends_with('/') ? "" : "/") + ".local/share/flipfield/";
    return {};
#endif
}

std::string ChooseDataFolder(const std::string& programFolder) {
    // An unknown program folder would make the probe land in the current one.
    if (!programFolder.empty() && CanCreateFileIn(programFolder))
        return programFolder;
    const std::string folder = UserDataFolder();
    if (folder.empty())
        return programFolder;
    std::error_code error;
#if defined(_WIN32)
    std::filesystem::create_directories(PathOf(folder), error);
#else
    // Private to its user, as the base-directory rules ask of folders made there.
    if (std::filesystem::create_directories(folder, error))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
#endif
    return folder;
}
