#pragma once
// The endgame solver's table of known bounds: per position the lowest and
// highest final difference proved so far and the move that did best. Three
// entries to a bucket of one cache line; a new position takes the one with
// fewest empties, since that took least work to find. Positions are stored
// whole, so a hit is never a collision. An entry from a selective search (one
// that looked at some moves only) is marked: its bounds are guesses, and an
// exact search takes only its move.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ironwood {

struct TEndgameEntry {
    // Unaligned halves keep an entry at 20 bytes, three to a cache line.
    std::uint32_t OwnLow = 0, OwnHigh = 0, OppLow = 0, OppHigh = 0;
    std::int8_t Lower = -64, Upper = 64;
    std::uint8_t Move = 0xFF;
    std::uint8_t Empties = 0;  // 0: unused (a full board is never stored); | SelectiveMark

    static constexpr std::uint8_t SelectiveMark = 0x80;

    bool Selective() const { return Empties & SelectiveMark; }
    int EmptyCount() const { return Empties & ~SelectiveMark; }

    bool Holds(std::uint64_t own, std::uint64_t opp) const {
        return Empties && OwnLow == std::uint32_t(own) && OwnHigh == std::uint32_t(own >> 32) &&
               OppLow == std::uint32_t(opp) && OppHigh == std::uint32_t(opp >> 32);
    }
};

class TEndgameHash {
public:
    explicit TEndgameHash(std::size_t bytes) {
        std::size_t buckets = 1;
        while (buckets * 2 * sizeof(TBucket) <= bytes)
            buckets *= 2;
        Buckets.resize(buckets);
        Mask = buckets - 1;
    }

    std::size_t Bytes() const { return Buckets.size() * sizeof(TBucket); }

    void Clear() { Buckets.assign(Buckets.size(), TBucket{}); }

    // The entry of (own, opp), or nullptr.
    const TEndgameEntry* Find(std::uint64_t own, std::uint64_t opp) const {
        const TBucket& bucket = Buckets[Index(own, opp)];
        for (const TEndgameEntry& entry : bucket.Entries)
            if (entry.Holds(own, opp))
                return &entry;
        return nullptr;
    }

    // Starts loading the bucket of (own, opp) into the cache, for a Find soon.
    void Prefetch(std::uint64_t own, std::uint64_t opp) const {
#if defined(__GNUC__)
        __builtin_prefetch(&Buckets[Index(own, opp)]);
#else
        (void)own;
        (void)opp;
#endif
    }

    // Records what a search of (own, opp) with the window alpha < score < beta
    // found: score, fail-soft, and the best move (0xFF for none). A selective
    // search leaves an exact entry's bounds alone; an exact one replaces a
    // selective entry's bounds.
    void Store(std::uint64_t own, std::uint64_t opp, int empties, int alpha, int beta, int score, int move,
               bool selective = false) {
        TBucket& bucket = Buckets[Index(own, opp)];
        TEndgameEntry* slot = nullptr;
        for (TEndgameEntry& entry : bucket.Entries)
            if (entry.Holds(own, opp)) {
                slot = &entry;
                break;
            }
        const std::uint8_t tag = std::uint8_t(empties | (selective ? TEndgameEntry::SelectiveMark : 0));
        if (!slot) {
            slot = &bucket.Entries[0];
            for (TEndgameEntry& entry : bucket.Entries)
                if (entry.EmptyCount() < slot->EmptyCount())
                    slot = &entry;
            *slot = TEndgameEntry{std::uint32_t(own), std::uint32_t(own >> 32), std::uint32_t(opp), std::uint32_t(opp >> 32),
                                  -64, 64, 0xFF, tag};
        } else if (selective && !slot->Selective()) {
            if (slot->Move == 0xFF)
                slot->Move = std::uint8_t(move);
            return;
        } else if (!selective && slot->Selective()) {
            slot->Lower = -64;
            slot->Upper = 64;
            slot->Empties = tag;
        }
        if (score < beta && score < slot->Upper)
            slot->Upper = std::int8_t(score);
        if (score > alpha && score > slot->Lower)
            slot->Lower = std::int8_t(score);
        if (move != 0xFF && (score > alpha || slot->Move == 0xFF))
            slot->Move = std::uint8_t(move);
    }

private:
    struct alignas(64) TBucket {
        TEndgameEntry Entries[3];
    };
    static_assert(sizeof(TBucket) == 64);

    std::size_t Index(std::uint64_t own, std::uint64_t opp) const {
        std::uint64_t h = own * 0x9E3779B97F4A7C15ULL ^ (opp + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
        h ^= h >> 31;
        return std::size_t(h >> 7) & Mask;
    }

    std::vector<TBucket> Buckets;
    std::size_t Mask = 0;
};

}  // namespace ironwood
