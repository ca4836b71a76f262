#pragma once
// The midgame search's memory of positions it has scored: a fixed table of
// two-entry buckets that never grows past the bytes it was given. In each
// bucket one entry keeps the deepest result (replaced only by a deeper one
// or by one of a newer search), the other always takes the latest.

#include <cstddef>
#include <cstdint>
#include <vector>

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
static_assert(sizeof(TTableEntry) == 16);

// The table's key of a position, own to move.
std::uint64_t PositionKey(std::uint64_t own, std::uint64_t opp);

class TTranspositionTable {
public:
    // The largest power-of-two number of buckets within maxBytes (at least
    // one bucket).
    explicit TTranspositionTable(std::size_t maxBytes);

    // The entry stored for key, or nullptr.
    const TTableEntry* Probe(std::uint64_t key) const;
    void Store(std::uint64_t key, int depth, int score, TBound bound, int move);

    // A new search: entries of older ones give way to it.
    void NextAge() { ++Age; }
    void Clear();

    std::size_t Bytes() const { return Buckets.size() * sizeof(TBucket); }

private:
    struct TBucket {
        TTableEntry Deep, Recent;
    };
    std::vector<TBucket> Buckets;
    std::uint64_t Mask;
    std::uint8_t Age = 0;
};

}  // namespace ironwood
