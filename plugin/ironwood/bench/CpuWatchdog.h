#pragma once
// A stop flag raised by CPU time, for the benchmarks: on a shared machine
// the wall clock would stop a search that has hardly run.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>

namespace ironwood::bench {

inline double CpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

// Raises stop once the process has used seconds of CPU time since Arm, until
// Disarm.
class TWatchdog {
public:
    explicit TWatchdog(std::atomic<bool>& stop) : Stop(stop), Thread([this] { Run(); }) {}
    ~TWatchdog() {
        {
            std::lock_guard lock(Mutex);
            Quit = true;
        }
        Wake.notify_all();
        Thread.join();
    }
    void Arm(double seconds) {
        std::lock_guard lock(Mutex);
        Deadline = CpuSeconds() + seconds;
        Armed = true;
    }
    void Disarm() {
        std::lock_guard lock(Mutex);
        Armed = false;
    }

private:
    void Run() {
        std::unique_lock lock(Mutex);
        while (!Quit) {
            Wake.wait_for(lock, std::chrono::milliseconds(50));
            if (Armed && CpuSeconds() >= Deadline) {
                Stop = true;
                Armed = false;
            }
        }
    }
    std::atomic<bool>& Stop;
    std::mutex Mutex;
    std::condition_variable Wake;
    double Deadline = 0;
    bool Armed = false, Quit = false;
    std::thread Thread;
};

}  // namespace ironwood::bench
