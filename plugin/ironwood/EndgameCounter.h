#pragma once
// What one solve counts and watches in every part of the exact search: the
// nodes visited, and the stop flag, read only every few thousand nodes.

#include <atomic>
#include <cstdint>

namespace ironwood {

struct TEndgameCounter {
    static constexpr std::uint64_t NodesBetweenStopChecks = 4096;

    const std::atomic<bool>* Stop = nullptr;
    std::uint64_t Nodes = 0;
    std::uint64_t NextStopCheck = 0;
    // The stop flag was seen: the search unwinds.
    bool Aborted = false;

    // A new solve: nothing counted yet, the flag read at the first check.
    void Start(const std::atomic<bool>* stop) {
        Stop = stop;
        Nodes = 0;
        NextStopCheck = 0;
        Aborted = false;
    }

    bool ShouldStop() {
        if (Nodes >= NextStopCheck) {
            NextStopCheck = Nodes + NodesBetweenStopChecks;
            if (Stop && Stop->load(std::memory_order_relaxed))
                Aborted = true;
        }
        return Aborted;
    }
};

}  // namespace ironwood
