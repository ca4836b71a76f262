#pragma once
// Raises a stop flag at a deadline. The searches only read the flag, so one
// short-lived thread per move keeps every level within its time without a
// clock call in the search loops; it ends as soon as the move is chosen.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace ironwood {

class TStopTimer {
public:
    TStopTimer(std::atomic<bool>& flag, std::chrono::steady_clock::time_point deadline);
    // Returns at once: the thread is woken and joined, the flag left as is.
    ~TStopTimer();
    TStopTimer(const TStopTimer&) = delete;
    TStopTimer& operator=(const TStopTimer&) = delete;

private:
    std::mutex Mutex;
    std::condition_variable Wake;
    bool Cancelled = false;
    std::thread Thread;
};

}  // namespace ironwood
