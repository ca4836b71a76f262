/*
 * Gives TSharedMemory its Windows form: Create makes a mapping backed by the paging file and maps
 * a view of all of it, and Attach maps a view of a mapping handle the parent handed down. Native
 * keeps the HANDLE as an integer with -1 for none, and Release unmaps and closes whatever is held.
 */
#if defined(_WIN32)

#include "host/platform/SharedMemory.h"

#include <cstdlib>
#include <windows.h>

TSharedMemory::~TSharedMemory() { Release(); }

void TSharedMemory::Release() {
    if (Block)
        UnmapViewOfFile(Block);
    if (Native != -1)
        CloseHandle(reinterpret_cast<HANDLE>(Native));
    Block = nullptr;
    Length = 0;
    Native = -1;
}

bool TSharedMemory::Create(std::size_t size) {
    Release();
    // Not inheritable: the child process is handed this one handle alone.
    const HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, DWORD(size), nullptr);
    if (!mapping)
        return false;
    Native = reinterpret_cast<std::intptr_t>(mapping);
    Block = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, size);
    if (!Block) {
        Release();
        return false;
    }
    Length = size;
    return true;
}

bool TSharedMemory::Attach(const std::string& name, std::size_t size) {
    Release();
    char* end = nullptr;
    const unsigned long long value = std::strtoull(name.c_str(), &end, 10);
    if (name.empty() || *end)
        return false;
    // The text is the handle's value in decimal, taken as is.
    Native = std::intptr_t(value);
    Block = MapViewOfFile(reinterpret_cast<HANDLE>(Native), FILE_MAP_ALL_ACCESS, 0, 0, size);
    if (!Block) {
        Release();
        return false;
    }
    Length = size;
    return true;
}

#endif
