#pragma once
// The operating system's number of the calling thread, the same in every
// module of the process (each module may carry its own C++ run-time).

#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
inline std::uint64_t ThreadNumber() { return GetCurrentThreadId(); }
#else
#include <pthread.h>
inline std::uint64_t ThreadNumber() { return std::uint64_t(pthread_self()); }
#endif
