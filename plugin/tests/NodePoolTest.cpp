// The node pool: exact sizes, reuse after frees, the budget as a hard cap.
#include "plugin/NodePool.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace treescan {
namespace {

TEST(NodePool, BlocksAreExactAndReusedAfterFree) {
    // The budget allows four chunks, yet these small blocks leave only one chunk reserved.
    TNodePool pool(4 * TNodePool::ChunkBytes);
    const NodeRef a = pool.Allocate(46), b = pool.Allocate(5), c = pool.Allocate(46);
    EXPECT_EQ(b, a + 46);  // carved back to back, no header
    EXPECT_EQ(c, b + 5);
    EXPECT_EQ(pool.LiveBytes(), 97u);
    EXPECT_EQ(pool.LiveNodes(), 3u);
    pool.Free(a, 46);
    // The freed 46-byte block comes back for the next 46-byte request instead of fresh space being
    // carved.
    EXPECT_EQ(pool.Allocate(46), a);  // same size, same block
    EXPECT_EQ(pool.ReservedBytes(), TNodePool::ChunkBytes);
}

TEST(NodePool, AFullPoolSplitsLargerFreeBlocks) {
    TNodePool pool(TNodePool::ChunkBytes);
    std::vector<NodeRef> blocks;
    // Allocates 1000-byte blocks until the one-chunk budget is used up.
    for (NodeRef ref; (ref = pool.Allocate(1000)) != NoNode;) blocks.push_back(ref);
    pool.Free(blocks[7], 1000);
    EXPECT_EQ(pool.Allocate(600), blocks[7]);
    EXPECT_EQ(pool.Allocate(400), blocks[7] + 600);
    // The freed 1000 bytes were fully reused by 600 + 400, so a 200-byte request finds no room.
    EXPECT_EQ(pool.Allocate(200), NoNode);  // only the chunk's last 152 bytes are left
    EXPECT_EQ(pool.ReservedBytes(), TNodePool::ChunkBytes);
}

TEST(NodePool, NeverTakesMoreThanTheBudget) {
    TNodePool pool(2 * TNodePool::ChunkBytes + 12345);  // rounds down to two chunks
    std::mt19937 random(1);
    std::vector<std::pair<NodeRef, int>> live;
    std::size_t failures = 0;
    for (int step = 0; step < 200000; ++step) {
        // About one step in three frees a random live block, when any is live.
        if (!live.empty() && random() % 3 == 0) {
            const std::size_t i = random() % live.size();
            pool.Free(live[i].first, live[i].second);
            // The last entry moves into the freed slot, so removal takes constant time.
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
        // Reservation never goes past two chunks, however the frees fragment the pool.
        ASSERT_LE(pool.ReservedBytes(), 2 * TNodePool::ChunkBytes);
    }
    // The budget is small enough that some requests must fail.
    EXPECT_GT(failures, 0u);
    std::size_t bytes = 0;
    for (auto [ref, size] : live) bytes += std::size_t(size);
    EXPECT_EQ(pool.LiveBytes(), bytes);
    for (auto [ref, size] : live) pool.Free(ref, size);
    EXPECT_EQ(pool.LiveNodes(), 0u);
    pool.Reset();  // everything carved afresh
    // After Reset carving starts again at reference 0, even for the largest node size.
    EXPECT_EQ(pool.Allocate(MaxNodeBytes), 0u);
}

}  // namespace
}  // namespace treescan
