#pragma once
// The endgame solver's table of known bounds: per position the lowest and
// highest final difference proved so far and the move that did best. Three
// entries to a bucket of one cache line; a new position takes the one with
// fewest empties, since that took least work to find. Positions are stored
// whole, so a hit is never a collision. An entry from a selective search (one
// that looked at some moves only) is marked: its bounds are guesses, and an
// exact search takes only its move.
//
// Several threads share the table: the bucket's last word is a version, odd
// while a writer holds it (writers take it in turn), and a reader copies the
// entry and tries again if the version moved meanwhile. Every word is an
// atomic, written with release and read with acquire (plain moves on x86):
// a reader that saw a writer's word sees its version too, so a torn copy is
// thrown away, never used. No fences: ThreadSanitizer does not follow them.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ironwood {

struct TEndgameEntry {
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
        Buckets = std::make_unique<TBucket[]>(buckets);
        Count = buckets;
        Mask = buckets - 1;
    }

    std::size_t Bytes() const { return Count * sizeof(TBucket); }

    // Whether several threads use the table now: one alone needs neither
    // the version checks nor the writers' turns. Only while no search runs.
    void Share(bool shared) { Shared = shared; }

    // Only while no search runs.
    void Clear() {
        for (std::size_t i = 0; i < Count; ++i)
            for (std::atomic<std::uint32_t>& word : Buckets[i].Words)
                word.store(0, std::memory_order_relaxed);
    }

    // Copies the entry of (own, opp) into entry; false when there is none.
    bool Find(std::uint64_t own, std::uint64_t opp, TEndgameEntry& entry) const {
        const TBucket& bucket = Buckets[Index(own, opp)];
        const std::uint32_t ownLow = std::uint32_t(own), ownHigh = std::uint32_t(own >> 32);
        const std::uint32_t oppLow = std::uint32_t(opp), oppHigh = std::uint32_t(opp >> 32);
        if (!Shared) {
            for (int i = 0; i < Ways; ++i)
                if (bucket.Word(i, 0) == ownLow && bucket.Word(i, 1) == ownHigh && bucket.Word(i, 2) == oppLow &&
                    bucket.Word(i, 3) == oppHigh) {
                    entry = bucket.Read(i);
                    return entry.Empties != 0;
                }
            return false;
        }
        for (;;) {
            const std::uint32_t version = bucket.Version().load(std::memory_order_acquire);
            bool found = false;
            if (!(version & 1))
                for (int i = 0; i < Ways && !found; ++i)
                    if (bucket.Word(i, 0) == ownLow && bucket.Word(i, 1) == ownHigh && bucket.Word(i, 2) == oppLow &&
                        bucket.Word(i, 3) == oppHigh) {
                        entry = bucket.Read(i);
                        found = entry.Empties != 0;
                    }
            if (!(version & 1) && bucket.Version().load(std::memory_order_relaxed) == version)
                return found;
        }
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
        const std::uint32_t version = Shared ? bucket.Lock() : 0;
        TEndgameEntry entries[Ways];
        int slot = -1;
        for (int i = 0; i < Ways; ++i) {
            entries[i] = bucket.Read(i);
            if (slot < 0 && entries[i].Holds(own, opp))
                slot = i;
        }
        const std::uint8_t tag = std::uint8_t(empties | (selective ? TEndgameEntry::SelectiveMark : 0));
        if (slot < 0) {
            slot = 0;
            for (int i = 1; i < Ways; ++i)
                if (entries[i].EmptyCount() < entries[slot].EmptyCount())
                    slot = i;
            entries[slot] = TEndgameEntry{std::uint32_t(own), std::uint32_t(own >> 32), std::uint32_t(opp),
                                          std::uint32_t(opp >> 32), -64, 64, 0xFF, tag};
        }
        TEndgameEntry& entry = entries[slot];
        if (selective && !entry.Selective()) {
            if (entry.Move == 0xFF)
                entry.Move = std::uint8_t(move);
            bucket.Write(slot, entry);
            if (Shared)
                bucket.Unlock(version);
            return;
        }
        if (!selective && entry.Selective()) {
            entry.Lower = -64;
            entry.Upper = 64;
            entry.Empties = tag;
        }
        if (score < beta && score < entry.Upper)
            entry.Upper = std::int8_t(score);
        if (score > alpha && score > entry.Lower)
            entry.Lower = std::int8_t(score);
        if (move != 0xFF && (score > alpha || entry.Move == 0xFF))
            entry.Move = std::uint8_t(move);
        bucket.Write(slot, entry);
        if (Shared)
            bucket.Unlock(version);
    }

private:
    static constexpr int Ways = 3;
    static constexpr int EntryWords = 5;

    // Three entries of five words (the position's four halves, then lower,
    // upper, move and empties a byte each) and the version.
    struct alignas(64) TBucket {
        std::atomic<std::uint32_t> Words[16] = {};

        std::atomic<std::uint32_t>& Version() { return Words[15]; }
        const std::atomic<std::uint32_t>& Version() const { return Words[15]; }

        std::uint32_t Word(int entry, int word) const {
            return Words[entry * EntryWords + word].load(std::memory_order_acquire);
        }

        TEndgameEntry Read(int i) const {
            const std::uint32_t last = Word(i, 4);
            return {Word(i, 0), Word(i, 1), Word(i, 2), Word(i, 3), std::int8_t(last & 0xFF),
                    std::int8_t((last >> 8) & 0xFF), std::uint8_t(last >> 16), std::uint8_t(last >> 24)};
        }

        void Write(int i, const TEndgameEntry& entry) {
            const std::uint32_t words[EntryWords] = {
                entry.OwnLow, entry.OwnHigh, entry.OppLow, entry.OppHigh,
                std::uint32_t(std::uint8_t(entry.Lower)) | std::uint32_t(std::uint8_t(entry.Upper)) << 8 |
                    std::uint32_t(entry.Move) << 16 | std::uint32_t(entry.Empties) << 24};
            for (int w = 0; w < EntryWords; ++w)
                Words[i * EntryWords + w].store(words[w], std::memory_order_release);
        }

        // Makes the version odd (waiting for another writer) and returns it as it was.
        std::uint32_t Lock() {
            std::uint32_t version = Version().load(std::memory_order_relaxed);
            for (;;) {
                if (version & 1)
                    version = Version().load(std::memory_order_relaxed);
                else if (Version().compare_exchange_weak(version, version + 1, std::memory_order_acquire,
                                                         std::memory_order_relaxed))
                    break;
            }
            return version;
        }

        void Unlock(std::uint32_t version) { Version().store(version + 2, std::memory_order_release); }
    };
    static_assert(sizeof(TBucket) == 64);

    std::size_t Index(std::uint64_t own, std::uint64_t opp) const {
        std::uint64_t h = own * 0x9E3779B97F4A7C15ULL ^ (opp + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
        h ^= h >> 31;
        return std::size_t(h >> 7) & Mask;
    }

    std::unique_ptr<TBucket[]> Buckets;
    std::size_t Count = 0;
    std::size_t Mask = 0;
    bool Shared = false;
};

}  // namespace ironwood
