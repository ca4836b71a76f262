// Move scores: minimax over the built tree against a recursion over
// positions, and the cases where a fault would show: the sign per colour,
// square bonuses, the game-end value only once the pass-child is built,
// the four equal moves of the start.
#include "plugin/treescan/Evaluation.h"
#include "plugin/treescan/tests/Oracle.h"
#include "plugin/treescan/tests/TreeCheck.h"

#include <gtest/gtest.h>

namespace treescan {
namespace {

using testing::BuildPlies;

constexpr std::size_t Budget = 64 * (std::size_t{1} << 20);

std::vector<int> TreeScores(const TGameTree& tree) {
    std::array<int, MaxMoves> scores;
    const int n = ScoreRootMoves(tree, scores);
    return {scores.begin(), scores.begin() + n};
}

TEST(Evaluation, TreeScoresMatchARecursionOverPositions) {
    struct Case {
        std::uint32_t Seed;
        int Plies, Depth;
    };
    const Case cases[] = {{1, 0, 4}, {2, 11, 3}, {3, 24, 3}, {4, 37, 3}, {13, 52, 64}, {1, 54, 64}};
    for (const Case& c : cases) {
        std::mt19937 random(c.Seed);
        const oracle::Reached start = *oracle::RandomPosition(random, c.Plies);
        TGameTree tree(Budget);
        tree.Restart(oracle::FromCells(start.Board), start.Side);
        for (int depth = 0; depth <= c.Depth; ++depth) {
            BuildPlies(tree, depth);
            SCOPED_TRACE(::testing::Message() << "seed " << c.Seed << " depth " << depth);
            EXPECT_EQ(TreeScores(tree),
                      oracle::RootScores(oracle::ToCells(tree.WorkBoard), tree.RootPly, tree.DepthBound));
            if (!tree.BoundReachable()) break;
        }
    }
}

oracle::Cells Board(std::initializer_list<std::pair<int, Colour>> discs) {
    oracle::Cells cells;
    cells.fill(Empty);
    for (auto [square, colour] : discs) cells[std::size_t(square)] = colour;
    return cells;
}

// One move of the root, scored with its children unbuilt: only its own
// square bonus and gain count, added for White and subtracted for Black.
TEST(Evaluation, AMoveAtTheBoundCountsItsSquareAndFlipsWithTheMoversSign) {
    struct Case {
        const char* Name;
        int Square, Flipped, Bonus;
    };
    const Case cases[] = {{"corner", 0, 2, 20}, {"edge", 3, 1, 5}, {"inside", 18, 1, 0}};
    for (const Case& c : cases) {
        for (Colour mover : {White, Black}) {
            SCOPED_TRACE(::testing::Message() << c.Name << " " << int(mover));
            const Colour other = Other(mover);
            oracle::Cells cells;
            if (c.Square == 0)
                cells = Board({{1, other}, {2, other}, {3, mover}});
            else if (c.Square == 3)
                cells = Board({{11, other}, {19, mover}});
            else
                cells = Board({{27, other}, {36, mover}});
            TGameTree tree(Budget);
            tree.Restart(oracle::FromCells(cells), mover);
            ASSERT_EQ(tree.DepthBound, tree.RootPly);
            const std::uint8_t* record = RecordAt(tree.At(tree.RootNode), 0);
            ASSERT_EQ(RecordSquare(record), c.Square);
            const int gain = c.Bonus + c.Flipped + 1;
            EXPECT_EQ(EvaluateMove(tree, record, tree.RootPly, 7), mover == White ? 7 + gain : 7 - gain);
        }
    }
}

// White's only move, (0,2), takes the last Black disc: the game ends.
TEST(Evaluation, GameEndCountsOnlyOnceThePassChildIsBuilt) {
    const oracle::Cells cells = Board({{0, White}, {1, Black}});
    TGameTree tree(Budget);
    tree.Restart(oracle::FromCells(cells), White);
    const int ply = tree.RootPly;
    const int gain = 5 + 1 + 1;  // edge square (0,2), one flip
    const int balance = 0;
    for (int depth = 0; depth <= 2; ++depth) {
        BuildPlies(tree, depth);
        const std::uint8_t* record = RecordAt(tree.At(tree.RootNode), 0);
        SCOPED_TRACE(depth);
        // Depth 1: the reply is a pass node whose pass-child is not built.
        EXPECT_EQ(EvaluateMove(tree, record, ply, balance), depth < 2 ? balance + gain : GameEndValue);
    }
    EXPECT_FALSE(tree.BoundReachable());
    EXPECT_EQ(EvaluateMove(tree, RecordAt(tree.At(tree.RootNode), 0), ply, -gain), 0);  // level: a draw
}

TEST(Evaluation, AFullyBuiltGameScoresOnlyWinsLossesAndDraws) {
    std::mt19937 random(16);
    const oracle::Reached start = *oracle::RandomPosition(random, 50);
    TGameTree tree(Budget);
    tree.Restart(oracle::FromCells(start.Board), start.Side);
    BuildPlies(tree, 64);
    ASSERT_FALSE(tree.BoundReachable());
    for (int score : TreeScores(tree)) EXPECT_TRUE(score == 1000 || score == -1000 || score == 0) << score;
}

TEST(Evaluation, TheFourStartMovesTieAtEveryDepth) {
    TGameTree tree(Budget);
    tree.Restart(StartPosition(), White);
    for (int depth = 0; depth <= 6; ++depth) {
        BuildPlies(tree, depth);
        std::array<std::uint8_t, MaxMoves> ties;
        ASSERT_EQ(BestRootMoves(tree, ties), 4) << depth;
        EXPECT_EQ((std::vector<int>{ties[0], ties[1], ties[2], ties[3]}), (std::vector<int>{0, 1, 2, 3}));
    }
}

}  // namespace
}  // namespace treescan
