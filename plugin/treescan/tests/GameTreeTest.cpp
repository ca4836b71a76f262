// The tree store: node counts per ply against perft, cuts of a paused pass,
// passes and game ends at the root, and that every node is freed.
#include "plugin/treescan/GameTree.h"
#include "plugin/treescan/TreeWalk.h"
#include "plugin/treescan/tests/Oracle.h"
#include "plugin/treescan/tests/TreeCheck.h"

#include <gtest/gtest.h>

#ifndef TREESCAN_PERFT_DEPTH
#define TREESCAN_PERFT_DEPTH 8
#endif

namespace treescan {
namespace {

using testing::BuildPlies;
using testing::CheckTree;

constexpr std::size_t Budget = 64 * (std::size_t{1} << 20);

TEST(GameTree, NodesPerPlyFromTheStartAreThePerftCounts) {
    const std::vector<std::uint64_t> perft{1, 4, 12, 56, 244, 1396, 8200, 55092, 390216};
    const int depth = TREESCAN_PERFT_DEPTH;
    TGameTree tree(Budget);
    tree.Restart(StartPosition(), White);
    BuildPlies(tree, depth);
    EXPECT_EQ(tree.NodesPerDepth(), std::vector<std::uint64_t>(perft.begin(), perft.begin() + depth + 1));
    tree.FreeAll();
    EXPECT_EQ(tree.Pool().LiveNodes(), 0u);
    EXPECT_EQ(tree.Pool().LiveBytes(), 0u);
}

struct Endgame {
    std::uint32_t Seed;
    int Plies;
};

oracle::Reached PositionOf(const Endgame& game) {
    std::mt19937 random(game.Seed);
    return *oracle::RandomPosition(random, game.Plies);
}

// Near the end passes and finished games come within reach; the whole rest
// of the game is built and compared with a plain recursive count.
TEST(GameTree, EndgameTreesMatchARecursiveCountWithPassesAndGameEnds) {
    const Endgame games[] = {{9, 50}, {16, 50}, {13, 52}, {2, 52}, {1, 54}};
    std::uint64_t passes = 0, ends = 0;
    for (const Endgame& game : games) {
        SCOPED_TRACE(game.Seed);
        const oracle::Reached start = PositionOf(game);
        TGameTree tree(Budget);
        tree.Restart(oracle::FromCells(start.Board), start.Side);
        BuildPlies(tree, 64);
        EXPECT_FALSE(tree.BoundReachable());
        const oracle::Perft perft = oracle::Count(start.Board, start.Side, 64);
        EXPECT_EQ(tree.NodesPerDepth(), perft.Nodes);
        if (game.Plies >= 52) {
            EXPECT_EQ(CheckTree(tree).Fault, "");
        }
        passes += perft.Passes;
        ends += perft.GameEnds;
        tree.FreeAll();
        EXPECT_EQ(tree.Pool().LiveNodes(), 0u);
    }
    EXPECT_GT(ends, 0u);
    EXPECT_GT(passes, ends);  // some passes are followed by moves
}

// Pauses the next pass at the given pause point.
void PauseAt(TGameTree& tree, int pausePoint) {
    int left = pausePoint;
    const auto paused = [&left] { return left-- <= 0; };
    ASSERT_EQ(ExtendTree(tree, paused), TGameTree::TWalk::Paused);
    tree.CursorsReset = false;  // as after the search thread's resume
}

void Finish(TGameTree& tree, int depth) {
    const auto noPause = [] { return false; };
    if (ExtendTree(tree, noPause) == TGameTree::TWalk::Complete) ++tree.DepthBound;
    BuildPlies(tree, depth);
}

// Plays root move s of a paused pass, then completes the tree and compares
// it with a count from the new root.
void PlayAndCheck(TGameTree& tree, int s) {
    const Colour mover = ColourOfPly(tree.RootPly);
    ApplyMove(tree.WorkBoard, MoveOf(RecordAt(tree.At(tree.RootNode), s)), mover);
    tree.AdvanceRoot(s);
    ASSERT_EQ(CheckTree(tree).Fault, "");
    Finish(tree, 3);
    const oracle::Perft perft =
        oracle::Count(oracle::ToCells(tree.WorkBoard), ColourOfPly(tree.RootPly), tree.DepthBound - tree.RootPly);
    EXPECT_EQ(tree.NodesPerDepth(), perft.Nodes);
}

TEST(GameTree, PlayingAMoveDuringAPausedPassKeepsTheTreeSound) {
    enum Relation { Same, Before, After };
    struct Case {
        Relation Played;  // the move played against the paused path's root move
        double PausedAt;  // the share of the pass's pause points gone by
    };
    const Case cases[] = {{Same, 0}, {Same, 0.3}, {Before, 0.6}, {Before, 0.9}, {After, 0.05}, {After, 0.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.PausedAt);
        TGameTree tree(Budget);
        std::mt19937 random(3);
        const oracle::Reached start = *oracle::RandomPosition(random, 10);
        tree.Restart(oracle::FromCells(start.Board), start.Side);
        BuildPlies(tree, 3);
        const std::vector<std::uint64_t> perDepth = tree.NodesPerDepth();
        PauseAt(tree, int(c.PausedAt * double(perDepth[0] + perDepth[1] + perDepth[2])));
        ASSERT_EQ(CheckTree(tree).Fault, "");
        const int cursor = tree.ResumeCursors[std::size_t(tree.RootPly + 1)];
        const int n = MoveCount(tree.At(tree.RootNode));
        const int s = c.Played == Same ? cursor : c.Played == Before ? cursor - 1 : cursor + 1;
        ASSERT_TRUE(s >= 0 && s < n) << "cursor " << cursor << " of " << n;
        PlayAndCheck(tree, s);
    }
}

TEST(GameTree, SameMoveKeepsCursorsOtherMovesClearThem) {
    for (bool same : {true, false}) {
        TGameTree tree(Budget);
        tree.Restart(StartPosition(), White);
        BuildPlies(tree, 3);
        PauseAt(tree, 10);
        const auto cursors = tree.ResumeCursors;
        const int c = cursors[std::size_t(tree.RootPly + 1)];
        const int s = same ? c : (c + 1) % 4;
        ApplyMove(tree.WorkBoard, MoveOf(RecordAt(tree.At(tree.RootNode), s)), White);
        tree.AdvanceRoot(s);
        EXPECT_EQ(tree.ResumeCursors, same ? cursors : decltype(cursors){});
        EXPECT_EQ(CheckTree(tree).Fault, "");
    }
}

// Finds a position whose side to move has a move of the wanted kind.
struct Found {
    oracle::Reached Start;
    int Move;
};
template <typename Wanted>
Found FindMove(Wanted wanted) {
    for (std::uint32_t seed = 1;; ++seed) {
        std::mt19937 random(seed);
        const auto reached = oracle::RandomPosition(random, 40 + int(seed % 20));
        if (!reached) continue;
        const auto moves = oracle::Moves(reached->Board, reached->Side);
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const oracle::Cells next = oracle::Play(reached->Board, moves[i], reached->Side);
            if (wanted(next, Other(reached->Side))) return {*reached, int(i)};
        }
    }
}

bool Stuck(const oracle::Cells& cells, Colour side) { return oracle::Moves(cells, side).empty(); }

TEST(GameTree, AMoveThatLeavesNoReplyStepsOverThePass) {
    const Found found = FindMove([](const oracle::Cells& next, Colour opponent) {
        return Stuck(next, opponent) && !Stuck(next, Other(opponent));
    });
    for (int depth : {1, 2, 3}) {  // with the pass node's pass-child built or not yet
        SCOPED_TRACE(depth);
        TGameTree tree(Budget);
        tree.Restart(oracle::FromCells(found.Start.Board), found.Start.Side);
        BuildPlies(tree, depth);
        const int ply = tree.RootPly;
        ApplyMove(tree.WorkBoard, MoveOf(RecordAt(tree.At(tree.RootNode), found.Move)), found.Start.Side);
        tree.AdvanceRoot(found.Move);
        EXPECT_EQ(tree.RootPly, ply + 2);
        EXPECT_EQ(ColourOfPly(tree.RootPly), found.Start.Side);
        EXPECT_FALSE(tree.RootFinished);
        EXPECT_LE(tree.RootPly, tree.DepthBound);
        EXPECT_EQ(CheckTree(tree).Fault, "");
        Finish(tree, 3);
        EXPECT_EQ(CheckTree(tree).Fault, "");
    }
}

TEST(GameTree, AMoveThatEndsTheGameLeavesAFinishedRoot) {
    const Found found = FindMove([](const oracle::Cells& next, Colour opponent) {
        return Stuck(next, opponent) && Stuck(next, Other(opponent));
    });
    for (int depth : {0, 1, 2, 3}) {
        SCOPED_TRACE(depth);
        TGameTree tree(Budget);
        tree.Restart(oracle::FromCells(found.Start.Board), found.Start.Side);
        BuildPlies(tree, depth);
        ApplyMove(tree.WorkBoard, MoveOf(RecordAt(tree.At(tree.RootNode), found.Move)), found.Start.Side);
        tree.AdvanceRoot(found.Move);
        EXPECT_TRUE(tree.RootFinished);
        EXPECT_FALSE(tree.BoundReachable());
        const auto noPause = [] { return false; };
        EXPECT_EQ(ExtendTree(tree, noPause), TGameTree::TWalk::Complete);
        EXPECT_EQ(CheckTree(tree).Fault, "");
        tree.FreeAll();
        EXPECT_EQ(tree.Pool().LiveNodes(), 0u);
    }
}

TEST(GameTree, PassRootAtTheStartGivesWayToItsPassChild) {
    oracle::Cells cells;
    cells.fill(Empty);
    cells[0] = White;
    cells[1] = Black;  // Black cannot move, White can
    TGameTree tree(Budget);
    tree.Restart(oracle::FromCells(cells), Black);
    EXPECT_EQ(tree.RootPly, 1);
    EXPECT_EQ(MoveCount(tree.At(tree.RootNode)), 1);
    EXPECT_EQ(CheckTree(tree).Fault, "");
}

// Plies as deep as a line of play can go keep their cursors inside the
// array: the search stops deepening at the last one.
TEST(GameTree, DeepPliesStopAtTheLastCursor) {
    std::mt19937 random(1);
    const oracle::Reached start = *oracle::RandomPosition(random, 54);
    TGameTree tree(Budget);
    tree.Restart(oracle::FromCells(start.Board), start.Side);
    tree.RootPly = 120 + tree.RootPly % 2;
    tree.Rebuild();
    BuildPlies(tree, 64);
    EXPECT_EQ(tree.DepthBound, CursorCount - 1);
    EXPECT_FALSE(tree.BoundReachable());
    EXPECT_EQ(CheckTree(tree).Fault, "");
}

TEST(GameTree, OutOfRoomLeavesTheNodeUnexpandedAndTheTreeSound) {
    TGameTree tree(4 * TNodePool::ChunkBytes);
    tree.Restart(StartPosition(), White);
    const auto noPause = [] { return false; };
    TGameTree::TWalk walk = TGameTree::TWalk::Complete;
    while (walk == TGameTree::TWalk::Complete) {
        walk = ExtendTree(tree, noPause);
        if (walk == TGameTree::TWalk::Complete) ++tree.DepthBound;
    }
    EXPECT_EQ(walk, TGameTree::TWalk::OutOfRoom);
    EXPECT_LE(tree.Pool().ReservedBytes(), 4 * TNodePool::ChunkBytes);
    EXPECT_EQ(CheckTree(tree).Fault, "");
    // Playing on cuts the tree; once what was cut off is freed, the pass
    // goes on from the cursors in the chunks that emptied.
    ApplyMove(tree.WorkBoard, MoveOf(RecordAt(tree.At(tree.RootNode), 2)), White);
    tree.AdvanceRoot(2);
    EXPECT_FALSE(tree.CutOff().empty());
    EXPECT_EQ(CheckTree(tree).Fault, "");
    EXPECT_TRUE(tree.FreeCutOff(1000));
    EXPECT_EQ(CheckTree(tree).Fault, "");  // halfway
    EXPECT_FALSE(tree.FreeCutOff(std::size_t(-1)));
    EXPECT_EQ(CheckTree(tree).Fault, "");
    const std::size_t live = tree.Pool().LiveNodes();
    while ((walk = ExtendTree(tree, noPause)) == TGameTree::TWalk::Complete) ++tree.DepthBound;
    EXPECT_EQ(walk, TGameTree::TWalk::OutOfRoom);
    EXPECT_GT(tree.Pool().LiveNodes(), live);
    EXPECT_LE(tree.Pool().ReservedBytes(), 4 * TNodePool::ChunkBytes);
    EXPECT_EQ(CheckTree(tree).Fault, "");
}

}  // namespace
}  // namespace treescan
