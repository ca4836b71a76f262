#include "plugin/ironwood/TranspositionTable.h"

#include <bit>

namespace ironwood {

namespace {

constexpr std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

}  // namespace

std::uint64_t PositionKey(std::uint64_t own, std::uint64_t opp) {
    // Swapping the sides must give another key: the second set is shifted
    // through a different constant before mixing.
    return Mix(own ^ Mix(opp + 0x9E3779B97F4A7C15ULL));
}

TTranspositionTable::TTranspositionTable(std::size_t maxBytes) {
    std::size_t buckets = maxBytes / sizeof(TBucket);
    buckets = buckets ? std::bit_floor(buckets) : 1;
    Buckets.resize(buckets);
    Mask = buckets - 1;
}

const TTableEntry* TTranspositionTable::Probe(std::uint64_t key) const {
    const TBucket& bucket = Buckets[key & Mask];
    if (bucket.Deep.Bound != TBound::None && bucket.Deep.Key == key)
        return &bucket.Deep;
    if (bucket.Recent.Bound != TBound::None && bucket.Recent.Key == key)
        return &bucket.Recent;
    return nullptr;
}

void TTranspositionTable::Store(std::uint64_t key, int depth, int score, TBound bound, int move) {
    TBucket& bucket = Buckets[key & Mask];
    TTableEntry entry{key, std::int16_t(score), std::int8_t(move), std::int8_t(depth), bound, Age};
    TTableEntry& deep = bucket.Deep;
    const bool samePosition = deep.Bound != TBound::None && deep.Key == key;
    if (deep.Bound == TBound::None || samePosition || deep.Age != Age || depth >= deep.Depth) {
        // A result without a move keeps the one known for the position.
        if (samePosition && move < 0)
            entry.Move = deep.Move;
        deep = entry;
        if (bucket.Recent.Key == key)
            bucket.Recent = TTableEntry{};
        return;
    }
    bucket.Recent = entry;
}

void TTranspositionTable::Clear() {
    for (TBucket& bucket : Buckets)
        bucket = TBucket{};
}

}  // namespace ironwood
