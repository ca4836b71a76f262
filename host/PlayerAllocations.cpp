// Linked into flipfield-player alone: its malloc family stands in for the C
// library's in the whole process, the library's calls included.

#include "host/PlayerAllocations.h"

#include "host/platform/Sanitizers.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <new>

namespace {

// Global: operator new's handler and malloc take no context.
std::atomic<std::uint32_t*> Mark{nullptr};

void NoteFailure() {
    if (std::uint32_t* mark = Mark.load(std::memory_order_relaxed))
        std::atomic_ref<std::uint32_t>(*mark).store(1, std::memory_order_relaxed);
}

#if defined(__GLIBC__) && !FLIPFIELD_SANITIZED
void* Noted(void* block, bool asked) {
    if (!block && asked)
        NoteFailure();
    return block;
}
#endif

void OutOfMemory() {
    NoteFailure();
    throw std::bad_alloc();  // what operator new does without a handler
}

}  // namespace

void WatchAllocations(std::uint32_t* mark) {
    Mark = mark;
    std::set_new_handler(OutOfMemory);
}

#if defined(__GLIBC__) && !FLIPFIELD_SANITIZED
// The C library's allocator under its other names; a plug-in in C sees a
// null pointer and may crash on it before it could tell why.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) noexcept { return Noted(__libc_malloc(size), size > 0); }

void* calloc(std::size_t count, std::size_t size) noexcept {
    return Noted(__libc_calloc(count, size), count > 0 && size > 0);
}

void* realloc(void* block, std::size_t size) noexcept { return Noted(__libc_realloc(block, size), size > 0); }

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    return Noted(__libc_memalign(alignment, size), size > 0);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    return Noted(__libc_memalign(alignment, size), size > 0);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* got = Noted(__libc_memalign(alignment, size), true);
    if (!got)
        return ENOMEM;
    *block = got;
    return 0;
}
}
#endif
