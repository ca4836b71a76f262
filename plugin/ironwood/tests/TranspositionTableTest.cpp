// The table's invariants: its size within the bytes it was given, what a
// bucket keeps when positions compete for it, and keys that tell the two
// sides apart.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/TranspositionTable.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(table.Probe(key), nullptr);
    table.Store(key, 7, -1234, TBound::Lower, 19);
    const TTableEntry* entry = table.Probe(key);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Score, -1234);
    EXPECT_EQ(entry->Depth, 7);
    EXPECT_EQ(entry->Bound, TBound::Lower);
    EXPECT_EQ(entry->Move, 19);
    // A later result without a move keeps the one known for the position.
    table.Store(key, 8, 50, TBound::Upper, -1);
    ASSERT_NE(table.Probe(key), nullptr);
    EXPECT_EQ(table.Probe(key)->Move, 19);
    EXPECT_EQ(table.Probe(key)->Depth, 8);
    table.Clear();
    EXPECT_EQ(table.Probe(key), nullptr);
}

// One bucket, three positions: the deep slot holds the deepest of this
// search, the other the latest; a new search takes the deep slot back.
TEST(TranspositionTable, ABucketKeepsTheDeepestAndTheLatest) {
    TTranspositionTable table(32);
    table.Store(1, 10, 1, TBound::Exact, 1);
    table.Store(2, 4, 2, TBound::Exact, 2);
    table.Store(3, 6, 3, TBound::Exact, 3);
    ASSERT_NE(table.Probe(1), nullptr);
    EXPECT_EQ(table.Probe(1)->Score, 1);
    EXPECT_EQ(table.Probe(2), nullptr);
    ASSERT_NE(table.Probe(3), nullptr);
    table.NextAge();
    table.Store(4, 2, 4, TBound::Exact, 4);
    EXPECT_EQ(table.Probe(1), nullptr);
    ASSERT_NE(table.Probe(4), nullptr);
    ASSERT_NE(table.Probe(3), nullptr);
}

TEST(TranspositionTable, KeysTellTheSidesAndPositionsApart) {
    EXPECT_NE(PositionKey(StartOwn, StartOpp), PositionKey(StartOpp, StartOwn));
    EXPECT_NE(PositionKey(1, 2), PositionKey(2, 1));
    EXPECT_NE(PositionKey(0, 1), PositionKey(1, 0));
    EXPECT_NE(PositionKey(StartOwn, StartOpp), PositionKey(StartOwn | 1, StartOpp));
}

}  // namespace
}  // namespace ironwood
