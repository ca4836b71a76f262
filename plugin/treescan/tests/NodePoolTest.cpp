// The node pool: exact sizes carved in order, emptied chunks carved again,
// the budget as a hard cap.
#include "plugin/treescan/NodePool.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace treescan {
namespace {

TEST(NodePool, BlocksAreCarvedInOrderAndHolesAreNotFilled) {
    TNodePool pool(4 * TNodePool::ChunkBytes);
    const NodeRef a = pool.Allocate(46), b = pool.Allocate(5), c = pool.Allocate(46);
    EXPECT_EQ(b, a + 46);  // carved back to back, no header
    EXPECT_EQ(c, b + 5);
    EXPECT_EQ(pool.LiveBytes(), 97u);
    EXPECT_EQ(pool.LiveNodes(), 3u);
    pool.Free(b, 5);
    EXPECT_EQ(pool.Allocate(5), c + 46);  // the hole stays, the order is kept
    EXPECT_EQ(pool.ReservedBytes(), TNodePool::ChunkBytes);
}

// A chunk is carved again once its last block is freed, and only then.
TEST(NodePool, AnEmptiedChunkIsCarvedAgain) {
    TNodePool pool(2 * TNodePool::ChunkBytes);
    std::vector<NodeRef> first, second;
    NodeRef ref;
    while ((ref = pool.Allocate(1000)) >> TNodePool::ChunkShift == 0) first.push_back(ref);
    second.push_back(ref);
    while ((ref = pool.Allocate(1000)) != NoNode) second.push_back(ref);
    for (std::size_t i = 1; i < first.size(); ++i) pool.Free(first[i], 1000);
    EXPECT_EQ(pool.Allocate(1000), NoNode);  // one block keeps chunk 0
    pool.Free(first[0], 1000);
    EXPECT_EQ(pool.Allocate(600), 0u);
    EXPECT_EQ(pool.Allocate(400), 600u);
    // The current chunk emptied: carving starts over at its beginning.
    pool.Free(0, 600);
    pool.Free(600, 400);
    EXPECT_EQ(pool.Allocate(5), 0u);
    EXPECT_EQ(pool.ReservedBytes(), 2 * TNodePool::ChunkBytes);
}

TEST(NodePool, NeverTakesMoreThanTheBudget) {
    TNodePool pool(2 * TNodePool::ChunkBytes + 12345);  // rounds down to two chunks
    std::mt19937 random(1);
    std::vector<std::pair<NodeRef, int>> live;
    std::size_t failures = 0;
    for (int step = 0; step < 200000; ++step) {
        if (!live.empty() && random() % 3 == 0) {
            const std::size_t i = random() % live.size();
            pool.Free(live[i].first, live[i].second);
            live[i] = live.back();
            live.pop_back();
            continue;
        }
        const int size = 5 + int(random() % 600);
        const NodeRef ref = pool.Allocate(size);
        if (ref == NoNode) {
            ++failures;
            continue;
        }
        live.emplace_back(ref, size);
        ASSERT_LE(pool.ReservedBytes(), 2 * TNodePool::ChunkBytes);
    }
    EXPECT_GT(failures, 0u);
    std::size_t bytes = 0;
    for (auto [ref, size] : live) bytes += std::size_t(size);
    EXPECT_EQ(pool.LiveBytes(), bytes);
    for (auto [ref, size] : live) pool.Free(ref, size);
    EXPECT_EQ(pool.LiveNodes(), 0u);
    for (int i = 0; i < 100; ++i) pool.Allocate(MaxNodeBytes);
    pool.Reset();  // every node forgotten, everything carved afresh
    EXPECT_EQ(pool.LiveNodes(), 0u);
    EXPECT_EQ(pool.LiveBytes(), 0u);
    EXPECT_EQ(pool.Allocate(MaxNodeBytes), 0u);
    EXPECT_EQ(pool.ReservedBytes(), 2 * TNodePool::ChunkBytes);
}

}  // namespace
}  // namespace treescan
