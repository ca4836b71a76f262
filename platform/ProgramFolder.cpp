/*
 * Finds the running program's path from the system, cuts it down to its folder, and builds the
 * default plug-in's path inside that folder. On Windows the path comes from GetModuleFileNameW and
 * is converted to UTF-8; elsewhere it is read from the /proc/self/exe link.
 */
#include "platform/ProgramFolder.h"

#include "platform/SharedLibrary.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <vector>

std::string FolderOf(const std::string& path) {
#if defined(_WIN32)
    const auto slash = path.find_last_of("\\/");
#else
    const auto slash = path.find_last_of('/');
#endif
    // The trailing separator is kept, so "/usr/lib/flipfield/flipfield" gives
    // "/usr/lib/flipfield/". A bare "flipfield" gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ProgramPath() {
#if defined(_WIN32)
    std::vector<wchar_t> wide(32768);
    const DWORD length = GetModuleFileNameW(nullptr, wide.data(), DWORD(wide.size()));
    // A length equal to the buffer size means the name was cut short, so an empty result is
    // returned rather than a truncated path.
    if (length == 0 || length >= wide.size())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(length), nullptr, 0, nullptr, nullptr);
    std::string file(size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(length), file.data(), size, nullptr, nullptr);
    return file;
#else
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        // readlink writes no terminator and silently truncates. Only a length below the buffer
        // size proves the whole link was read, so the buffer grows 4096, 8192 and so on until it
        // fits.
        if (size_t(length) < buffer.size())
            return std::string(buffer.data(), size_t(length));
        buffer.resize(buffer.size() * 2);  // the path may have been cut
    }
#endif
}

std::string ProgramFolder() { return FolderOf(ProgramPath()); }

std::string DefaultPluginPath(const std::string& programFolder) {
    return programFolder + "Alg" + SharedLibrarySuffix;
}
