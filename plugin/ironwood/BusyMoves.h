#pragma once
// The positions the threads of a parallel search are searching now. Every
// thread searches the whole tree, but a move other than a position's first
// that another thread is already on is put off to the end of the list: the
// threads spread over the siblings and meet again through the shared table
// (the young brothers wait: a position's first move is searched by all of
// them, the rest split). A lost mark only costs work twice, never a result.

#include <array>
#include <atomic>
#include <cstdint>

namespace ironwood {

class TBusyMoves {
public:
    bool Busy(std::uint64_t key) const { return Slot(key).load(std::memory_order_relaxed) == key; }
    void Mark(std::uint64_t key) { Slot(key).store(key, std::memory_order_relaxed); }
    // Only the thread's own mark: another may have taken the slot since.
    void Unmark(std::uint64_t key) {
        std::uint64_t expected = key;
        Slot(key).compare_exchange_strong(expected, 0, std::memory_order_relaxed);
    }

private:
    static constexpr std::size_t Size = 4096;
    std::atomic<std::uint64_t>& Slot(std::uint64_t key) { return Slots[key & (Size - 1)]; }
    const std::atomic<std::uint64_t>& Slot(std::uint64_t key) const { return Slots[key & (Size - 1)]; }

    std::array<std::atomic<std::uint64_t>, Size> Slots{};
};

}  // namespace ironwood
