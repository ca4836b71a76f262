#if defined(_WIN32)

#include "platform/SharedLibrary.h"

#include <windows.h>

namespace {

std::wstring Widen(const std::string& text) {
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), size);
    return wide;
}

// LoadLibrary is handed files on a disk only: a pipe, a device ("CON", the
// "\\.\" names) or a folder is refused before the loader sees it. A bare
// name is left to the system's library search.
bool MayLoad(const std::wstring& path) {
    if (path.empty())
        return false;
    if (path.find_first_of(L"\\/:") == std::wstring::npos)
        return true;
    if (path.size() >= 4 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/') &&
        path[2] == L'.' && (path[3] == L'\\' || path[3] == L'/'))
        return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return false;
    // No access asked: only the kind of the object is wanted.
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool onDisk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return onDisk;
}

}  // namespace

TSharedLibrary::TSharedLibrary(const std::string& path) {
    const std::wstring wide = Widen(path);
    if (MayLoad(wide))
        Handle = reinterpret_cast<void*>(LoadLibraryW(wide.c_str()));
}

void* TSharedLibrary::FindExport(const char* name) const {
    return Handle ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(Handle), name)) : nullptr;
}

void TSharedLibrary::Free() {
    if (Handle) {
        FreeLibrary(static_cast<HMODULE>(Handle));
        Handle = nullptr;
    }
}

#endif
