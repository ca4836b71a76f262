#pragma once
// The operating system's numbers of the calling thread and of its process,
// the same in every module of the process (each module may carry its own
// C++ run-time).

#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
inline std::uint64_t ThreadNumber() { return GetCurrentThreadId(); }
inline std::uint64_t ProcessNumber() { return GetCurrentProcessId(); }
#else
#include <pthread.h>
#include <unistd.h>
inline std::uint64_t ThreadNumber() { return std::uint64_t(pthread_self()); }
inline std::uint64_t ProcessNumber() { return std::uint64_t(getpid()); }
#endif
