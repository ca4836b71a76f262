#include "plugin/ironwood/StopRelay.h"

#include <chrono>

namespace ironwood {

namespace {

// Well inside the host's 50 ms: the searches see our flag within a few
// thousand nodes of it.
constexpr std::chrono::milliseconds PollInterval{1};

}  // namespace

TStopRelay::TStopRelay(const volatile std::int32_t* hostFlag, std::atomic<bool>& stop) {
    if (!hostFlag)
        return;
    if (HostFlagSet(hostFlag))
        stop.store(true, std::memory_order_relaxed);
    Thread = std::thread([this, hostFlag, &stop] {
        std::unique_lock lock(Mutex);
        while (!Wake.wait_for(lock, PollInterval, [this] { return Done; })) {
            if (HostFlagSet(hostFlag)) {
                stop.store(true, std::memory_order_relaxed);
                return;
            }
        }
    });
}

TStopRelay::~TStopRelay() {
    if (!Thread.joinable())
        return;
    {
        std::lock_guard lock(Mutex);
        Done = true;
    }
    Wake.notify_one();
    Thread.join();
}

}  // namespace ironwood
