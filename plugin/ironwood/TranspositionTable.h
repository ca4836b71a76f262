#pragma once
// The midgame search's memory of positions it has scored: a fixed table of
// two-entry buckets that never grows past the bytes it was given. In each
// bucket one entry keeps the deepest result (replaced only by a deeper one
// or by one of a newer search), the other always takes the latest.
//
// The threads of a parallel search share one table without a lock: an entry
// is two 64-bit words, the data and the key XORed with the data, each read
// and written whole. An entry torn by two threads writing at once no longer
// checks out and reads as another position's, so a probe never returns a
// key with another position's data.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace ironwood {

enum class TBound : std::uint8_t { None, Upper, Lower, Exact };

struct TTableEntry {
    std::uint64_t Key = 0;
    std::int16_t Score = 0;
    std::int8_t Move = -1;  // the best or refuting square, -1 for none
    std::int8_t Depth = -1;
    TBound Bound = TBound::None;
    std::uint8_t Age = 0;
};

// The table's key of a position, own to move.
std::uint64_t PositionKey(std::uint64_t own, std::uint64_t opp);

class TTranspositionTable {
public:
    // The largest power-of-two number of buckets within maxBytes (at least
    // one bucket).
    explicit TTranspositionTable(std::size_t maxBytes);

    // The entry stored for key, if any. Safe beside Store on other threads.
    std::optional<TTableEntry> Probe(std::uint64_t key) const;
    // Safe beside Probe and Store on other threads.
    void Store(std::uint64_t key, int depth, int score, TBound bound, int move);

    // A new search: entries of older ones give way to it. Called with no
    // search running, as is Clear.
    void NextAge() { ++Age; }
    void Clear();

    std::size_t Bytes() const { return BucketCount * sizeof(TBucket); }

private:
    struct TSlot {
        std::atomic<std::uint64_t> Check{0};  // the key XOR Data
        std::atomic<std::uint64_t> Data{0};   // 0: empty
    };
    struct TBucket {
        TSlot Deep, Recent;
    };
    static_assert(sizeof(TBucket) == 32);

    static TTableEntry Read(const TSlot& slot);
    static void Write(TSlot& slot, const TTableEntry& entry);

    std::unique_ptr<TBucket[]> Buckets;
    std::size_t BucketCount;
    std::uint64_t Mask;
    std::uint8_t Age = 0;
};

}  // namespace ironwood
