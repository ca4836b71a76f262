#pragma once
// A shared library loaded by path, with its exports found by name. The
// library stays loaded exactly as long as the object lives.

#include <string>

class TSharedLibrary {
public:
    TSharedLibrary() = default;
    // Loads path (UTF-8), passed unchanged to the system's library search.
    // A path with a folder that names anything but a regular file is not
    // handed to the loader at all (a FIFO would block it): not loaded.
    explicit TSharedLibrary(const std::string& path);
    ~TSharedLibrary() { Free(); }

    TSharedLibrary(const TSharedLibrary&) = delete;
    TSharedLibrary& operator=(const TSharedLibrary&) = delete;
    TSharedLibrary(TSharedLibrary&& other) noexcept : Handle(other.Handle) { other.Handle = nullptr; }
    TSharedLibrary& operator=(TSharedLibrary&& other) noexcept {
        if (this != &other) {
            Free();
            Handle = other.Handle;
            other.Handle = nullptr;
        }
        return *this;
    }

    bool IsLoaded() const { return Handle != nullptr; }
    // The address of an exported function, or null (also when not loaded).
    void* FindExport(const char* name) const;
    template <class Function>
    Function Find(const char* name) const {
        return reinterpret_cast<Function>(FindExport(name));
    }
    void Free();

private:
    void* Handle = nullptr;
};

// The platform's file name suffix of a shared library.
#if defined(_WIN32)
inline constexpr const char* SharedLibrarySuffix = ".dll";
#else
inline constexpr const char* SharedLibrarySuffix = ".so";
#endif
