// The packed node layout, byte for byte.
#include "plugin/treescan/GameTree.h"
#include "plugin/treescan/tests/Oracle.h"

#include <gtest/gtest.h>

namespace treescan {
namespace {

// Builds one node for mover from cells, in a tree whose pool has room for one chunk. Node points
// into the pool at the new node.
struct Built {
    TGameTree Tree{TNodePool::ChunkBytes};
    NodeRef Ref;
    std::uint8_t* Node;
    Built(const oracle::Cells& cells, Colour mover) {
        Tree.WorkBoard = oracle::FromCells(cells);
        Ref = Tree.BuildNode(mover);
        Node = Tree.At(Ref);
    }
};

oracle::Cells Board(std::initializer_list<std::pair<int, Colour>> discs) {
    oracle::Cells cells;
    cells.fill(Empty);
    for (auto [square, colour] : discs) cells[std::size_t(square)] = colour;
    return cells;
}

TEST(TreeNode, StartPositionRootIsTheFortySixByteNode) {
    Built built(oracle::StartCells(), White);
    ASSERT_EQ(StoredNodeBytes(built.Node), 46);
    const std::uint8_t* n = built.Node;
    EXPECT_EQ(n[0], 4);
    // Record indices count two-byte units: 3, 8, 13 and 18 are bytes 6, 16, 26 and 36. That gives
    // ten bytes per record and 6 + 4 * 10 = 46 in all.
    EXPECT_EQ((std::vector<int>{n[1], n[2], n[3], n[4]}), (std::vector<int>{3, 8, 13, 18}));
    const int moves[4][4] = {{2, 4, 3, 4}, {3, 5, 3, 4}, {4, 2, 4, 3}, {5, 3, 4, 3}};  // square, flipped square
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t* record = n + 6 + 10 * i;
        SCOPED_TRACE(i);
        // The child reference comes first and is unset in a fresh node. Row and column follow at
        // bytes 4 and 5, the flip count at 6, and the flipped square at 8 and 9.
        EXPECT_EQ(LoadRef(record), NoNode);
        EXPECT_EQ(record[4], moves[i][0]);
        EXPECT_EQ(record[5], moves[i][1]);
        EXPECT_EQ(record[6], 1);
        EXPECT_EQ(record[8], moves[i][2]);
        EXPECT_EQ(record[9], moves[i][3]);
    }
}

// Small nodes against the bytes the layout defines.
TEST(TreeNode, SmallNodesMatchTheLayout) {
    struct Case {
        const char* Name;
        oracle::Cells Cells;
        int Size, FirstRecord;
    };
    // One move is a 10-byte record after a 2-byte header. Two moves are two records after a 4-byte
    // header. A pass is the count byte followed by a reference.
    const Case cases[] = {
        {"one move", Board({{0, White}, {1, Black}}), 12, 2},
        {"two moves", Board({{0, White}, {1, Black}, {56, White}, {48, Black}}), 24, 4},
        {"pass", Board({{0, White}, {63, Black}}), 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Built built(c.Cells, White);
        const oracle::NodeImage image = oracle::Node(c.Cells, White);
        ASSERT_EQ(StoredNodeBytes(built.Node), c.Size);
        ASSERT_EQ(image.Bytes.size(), std::size_t(c.Size));
        for (int i = 0; i < c.Size; ++i) {
            if (image.Defined[std::size_t(i)]) {
                EXPECT_EQ(built.Node[i], image.Bytes[std::size_t(i)]) << "byte " << i;
            }
        }
        if (c.FirstRecord) {
            // Byte 1 holds the first record's index in two-byte units.
            EXPECT_EQ(2 * built.Node[1], c.FirstRecord);
        }
        if (MoveCount(built.Node) == 0) {
            EXPECT_EQ(LoadRef(built.Node + 1), NoNode);
        }
    }
}

// Records beyond offset 510, whose k bytes hold only the low byte of k, are
// still found in order. (No real position seems to need them: the largest
// node found by search is 458 bytes.)
TEST(TreeNode, RecordsBeyondOffset510AreFound) {
    // Each record of 8 + 2 * 19 = 46 bytes advances k by 23 units, so later indices pass 255 and
    // wrap in their single stored byte. The walk must still find every record.
    constexpr int n = 30, f = 19;
    std::vector<std::uint8_t> node(2 * FirstRecordIndex(n) + n * (8 + 2 * f));
    node[0] = n;
    unsigned k = FirstRecordIndex(n);
    for (int i = 0; i < n; ++i, k += f + 4) {
        node[std::size_t(1 + i)] = std::uint8_t(k);
        node[2 * k + RecordRow] = std::uint8_t(i / 8);
        node[2 * k + RecordColumn] = std::uint8_t(i % 8);
        node[2 * k + RecordFlipCount] = f;
    }
    // The last record does start past byte 510.
    ASSERT_GT(2 * (k - f - 4), 510u);
    int i = 0;
    for (TRecordWalk walk(node.data()); !walk.AtEnd(); walk.Next(), ++i) ASSERT_EQ(RecordSquare(walk.Record()), i);
    EXPECT_EQ(i, n);
    EXPECT_EQ(StoredNodeBytes(node.data()), int(node.size()));
}

}  // namespace
}  // namespace treescan
