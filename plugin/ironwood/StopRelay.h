#pragma once
// Carries the host's stop flag over to the one the searches read. The host
// sets a plain 32-bit integer from a thread of its own; the searches poll a
// std::atomic<bool> (and the solver's interface takes nothing else), so a
// thread looks at the host's flag every millisecond and raises ours when it
// finds it set. It ends as soon as the relay is destroyed.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace ironwood {

// Reads a flag that another thread writes: an atomic load where the compiler
// has one for plain integers, so that no race is left for the sanitizers.
inline bool HostFlagSet(const volatile std::int32_t* flag) {
#if defined(__GNUC__)
    return __atomic_load_n(flag, __ATOMIC_RELAXED) != 0;
#else
    return *flag != 0;
#endif
}

class TStopRelay {
public:
    // hostFlag may be null: then stop is never raised.
    TStopRelay(const volatile std::int32_t* hostFlag, std::atomic<bool>& stop);
    // Returns at once: the thread is woken and joined.
    ~TStopRelay();
    TStopRelay(const TStopRelay&) = delete;
    TStopRelay& operator=(const TStopRelay&) = delete;

private:
    std::mutex Mutex;
    std::condition_variable Wake;
    bool Done = false;
    std::thread Thread;
};

}  // namespace ironwood
