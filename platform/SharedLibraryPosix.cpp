#if !defined(_WIN32)

#include "platform/SharedLibrary.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace {

// dlopen reads whatever the path names: a FIFO would block it for good and
// a device would be read as a library. A name with a folder must therefore
// name a regular file (or a link to one); a bare name is found by the
// system's library search, which looks in the library folders only.
bool MayLoad(const std::string& path) {
    if (path.find('/') == std::string::npos)
        return !path.empty();
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

TSharedLibrary::TSharedLibrary(const std::string& path)
    // RTLD_LOCAL: two plug-ins export the same names and must not see each other's.
    : Handle(MayLoad(path) ? dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr) {}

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
