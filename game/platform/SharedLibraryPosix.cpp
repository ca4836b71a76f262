#if !defined(_WIN32)

#include "game/platform/SharedLibrary.h"

#include <dlfcn.h>

TSharedLibrary::TSharedLibrary(const std::string& path)
    // RTLD_LOCAL: two plug-ins export the same names and must not see each other's.
    : Handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

void* TSharedLibrary::FindExport(const char* name) const {
    return Handle ? dlsym(Handle, name) : nullptr;
}

void TSharedLibrary::Free() {
    if (Handle) {
        dlclose(Handle);
        Handle = nullptr;
    }
}

#endif
