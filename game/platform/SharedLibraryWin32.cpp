/*
 * Loads a plug-in from a UTF-8 path through the wide-character API, looks up its exports by name,
 * and unloads it; a null handle makes every lookup return null.
 */
#if defined(_WIN32)

#include "game/platform/SharedLibrary.h"

#include <windows.h>

namespace {

std::wstring Widen(const std::string& text) {
    if (text.empty())
        return {};
    // A first pass with no buffer returns the UTF-16 length; zero, on failure, leaves the result
    // empty.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), size);
    return wide;
}

}  // namespace

TSharedLibrary::TSharedLibrary(const std::string& path)
    : Handle(reinterpret_cast<void*>(LoadLibraryW(Widen(path).c_str()))) {}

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
