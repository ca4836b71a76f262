// The table's invariants: its size within the bytes it was given, what a
// bucket keeps when positions compete for it, keys that tell the two sides
// apart, and entries that threads writing at once never mix up.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/TranspositionTable.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace ironwood {
namespace {

TEST(TranspositionTable, NeverTakesMoreThanItsBytes) {
    for (std::size_t bytes : {std::size_t{0}, std::size_t{31}, std::size_t{32}, std::size_t{1000},
                              std::size_t{1} << 20, (std::size_t{3} << 20) + 5}) {
        const TTranspositionTable table(bytes);
        EXPECT_LE(table.Bytes(), std::max<std::size_t>(bytes, 32)) << bytes;
        EXPECT_GT(table.Bytes() * 2, std::max<std::size_t>(bytes, 32) - 32) << "half the room wasted: " << bytes;
    }
}

TEST(TranspositionTable, StoresAndFindsAndForgets) {
    TTranspositionTable table(1 << 12);
    const std::uint64_t key = PositionKey(StartOwn, StartOpp);
    EXPECT_FALSE(table.Probe(key));
    table.Store(key, 7, -1234, TBound::Lower, 19);
    const std::optional<TTableEntry> entry = table.Probe(key);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Score, -1234);
    EXPECT_EQ(entry->Depth, 7);
    EXPECT_EQ(entry->Bound, TBound::Lower);
    EXPECT_EQ(entry->Move, 19);
    // A later result without a move keeps the one known for the position.
    table.Store(key, 8, 50, TBound::Upper, -1);
    ASSERT_TRUE(table.Probe(key));
    EXPECT_EQ(table.Probe(key)->Move, 19);
    EXPECT_EQ(table.Probe(key)->Depth, 8);
    table.Clear();
    EXPECT_FALSE(table.Probe(key));
}

// One bucket, three positions: the deep slot holds the deepest of this
// search, the other the latest; a new search takes the deep slot back.
TEST(TranspositionTable, ABucketKeepsTheDeepestAndTheLatest) {
    TTranspositionTable table(32);
    table.Store(1, 10, 1, TBound::Exact, 1);
    table.Store(2, 4, 2, TBound::Exact, 2);
    table.Store(3, 6, 3, TBound::Exact, 3);
    ASSERT_TRUE(table.Probe(1));
    EXPECT_EQ(table.Probe(1)->Score, 1);
    EXPECT_FALSE(table.Probe(2));
    ASSERT_TRUE(table.Probe(3));
    table.NextAge();
    table.Store(4, 2, 4, TBound::Exact, 4);
    EXPECT_FALSE(table.Probe(1));
    ASSERT_TRUE(table.Probe(4));
    ASSERT_TRUE(table.Probe(3));
}

TEST(TranspositionTable, KeysTellTheSidesAndPositionsApart) {
    EXPECT_NE(PositionKey(StartOwn, StartOpp), PositionKey(StartOpp, StartOwn));
    EXPECT_NE(PositionKey(1, 2), PositionKey(2, 1));
    EXPECT_NE(PositionKey(0, 1), PositionKey(1, 0));
    EXPECT_NE(PositionKey(StartOwn, StartOpp), PositionKey(StartOwn | 1, StartOpp));
}

// Threads storing and probing the same few buckets at once: whatever a
// probe finds is an entry stored for that very key, never one torn between
// two writers (each key's data is made from the key, so a mix shows).
TEST(TranspositionTable, ThreadsWritingAtOnceNeverMixEntries) {
    TTranspositionTable table(4 * 32);
    constexpr int Threads = 3, Rounds = 20000, Keys = 64;
    const auto scoreOf = [](std::uint64_t key) { return int(key % 20011) - 10000; };
    const auto moveOf = [](std::uint64_t key) { return int(key >> 40) % 64; };
    const auto depthOf = [](std::uint64_t key) { return 1 + int(key >> 20) % 60; };
    std::vector<std::uint64_t> keys;
    for (std::uint64_t i = 1; i <= Keys; ++i)
        keys.push_back(PositionKey(i, i << 32));
    std::vector<int> mixed(Threads, 0), found(Threads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < Rounds; ++round) {
                const std::uint64_t key = keys[std::size_t(round * (t + 1) + t) % keys.size()];
                if ((round + t) % 2)
                    table.Store(key, depthOf(key), scoreOf(key), TBound::Exact, moveOf(key));
                if (const std::optional<TTableEntry> entry = table.Probe(key)) {
                    ++found[std::size_t(t)];
                    if (entry->Key != key || entry->Score != scoreOf(key) || entry->Move != moveOf(key) ||
                        entry->Depth != depthOf(key) || entry->Bound != TBound::Exact)
                        ++mixed[std::size_t(t)];
                }
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < Threads; ++t) {
        EXPECT_EQ(mixed[std::size_t(t)], 0) << "thread " << t;
        EXPECT_GT(found[std::size_t(t)], 0) << "thread " << t;
    }
}

}  // namespace
}  // namespace ironwood
