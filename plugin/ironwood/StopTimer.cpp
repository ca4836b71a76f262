/*
 * Sleeps on its own thread until the deadline, raising the flag then unless the destructor cancels
 * first, which wakes and joins it.
 */
#include "plugin/ironwood/StopTimer.h"

namespace ironwood {

TStopTimer::TStopTimer(std::atomic<bool>& flag, std::chrono::steady_clock::time_point deadline)
    : Thread([this, &flag, deadline] {
          std::unique_lock lock(Mutex);
          if (!Wake.wait_until(lock, deadline, [this] { return Cancelled; }))
              flag.store(true, std::memory_order_relaxed);
      }) {}

TStopTimer::~TStopTimer() {
    {
        std::lock_guard lock(Mutex);
        // Set under the lock so the thread cannot miss it between testing Cancelled and sleeping.
        Cancelled = true;
    }
    Wake.notify_one();
    Thread.join();
}

}  // namespace ironwood
