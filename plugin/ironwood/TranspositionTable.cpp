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

// An entry's data in one word: score, move, depth, bound and age from the
// lowest byte up. An empty slot's word is 0, whose bound is None.
std::uint64_t Pack(const TTableEntry& entry) {
    return std::uint64_t(std::uint16_t(entry.Score)) | std::uint64_t(std::uint8_t(entry.Move)) << 16 |
           std::uint64_t(std::uint8_t(entry.Depth)) << 24 | std::uint64_t(entry.Bound) << 32 |
           std::uint64_t(entry.Age) << 40;
}

TTableEntry Unpack(std::uint64_t key, std::uint64_t data) {
    TTableEntry entry;
    entry.Key = key;
    entry.Score = std::int16_t(std::uint16_t(data));
    entry.Move = std::int8_t(std::uint8_t(data >> 16));
    entry.Depth = std::int8_t(std::uint8_t(data >> 24));
    entry.Bound = TBound(std::uint8_t(data >> 32) & 3);
    entry.Age = std::uint8_t(data >> 40);
    return entry;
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
    Buckets = std::make_unique<TBucket[]>(buckets);
    BucketCount = buckets;
    Mask = buckets - 1;
}

// Relaxed loads: a torn pair fails the check, and a thread's own writes are
// seen in its order anyway.
TTableEntry TTranspositionTable::Read(const TSlot& slot) {
    const std::uint64_t data = slot.Data.load(std::memory_order_relaxed);
    const std::uint64_t check = slot.Check.load(std::memory_order_relaxed);
    return Unpack(check ^ data, data);
}

void TTranspositionTable::Write(TSlot& slot, const TTableEntry& entry) {
    const std::uint64_t data = Pack(entry);
    slot.Data.store(data, std::memory_order_relaxed);
    slot.Check.store(entry.Key ^ data, std::memory_order_relaxed);
}

std::optional<TTableEntry> TTranspositionTable::Probe(std::uint64_t key) const {
    const TBucket& bucket = Buckets[key & Mask];
    const TTableEntry deep = Read(bucket.Deep);
    if (deep.Bound != TBound::None && deep.Key == key)
        return deep;
    const TTableEntry recent = Read(bucket.Recent);
    if (recent.Bound != TBound::None && recent.Key == key)
        return recent;
    return std::nullopt;
}

void TTranspositionTable::Store(std::uint64_t key, int depth, int score, TBound bound, int move) {
    TBucket& bucket = Buckets[key & Mask];
    TTableEntry entry{key, std::int16_t(score), std::int8_t(move), std::int8_t(depth), bound, Age};
    const TTableEntry deep = Read(bucket.Deep);
    const bool samePosition = deep.Bound != TBound::None && deep.Key == key;
    if (deep.Bound == TBound::None || samePosition || deep.Age != Age || depth >= deep.Depth) {
        // A result without a move keeps the one known for the position.
        if (samePosition && move < 0)
            entry.Move = deep.Move;
        Write(bucket.Deep, entry);
        if (Read(bucket.Recent).Key == key)
            Write(bucket.Recent, TTableEntry{});
        return;
    }
    Write(bucket.Recent, entry);
}

void TTranspositionTable::Clear() {
    for (std::size_t i = 0; i < BucketCount; ++i) {
        Write(Buckets[i].Deep, TTableEntry{});
        Write(Buckets[i].Recent, TTableEntry{});
    }
}

}  // namespace ironwood
