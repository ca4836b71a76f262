#pragma once
// FLIPFIELD_SANITIZED is 1 in a build with AddressSanitizer or
// ThreadSanitizer: they reserve terabytes of address space for their
// shadow and replace the allocator, so memory limits and allocation hooks
// stay off there.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FLIPFIELD_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define FLIPFIELD_SANITIZED 1
#endif
#endif
#if !defined(FLIPFIELD_SANITIZED)
#define FLIPFIELD_SANITIZED 0
#endif
