// The solver against plain minimax on small endgames: the exact score, a
// best move that keeps it, the bounds outside a narrow window, passes and
// finished games at the root, and the stop flag.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Endgame.h"
#include "plugin/ironwood/tests/RandomPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace ironwood;

namespace {

// Every line to the end, no pruning; empties go to the winner.
int Minimax(std::uint64_t own, std::uint64_t opp, bool passed = false) {
    std::uint64_t moves = LegalMoves(own, opp);
    if (!moves) {
        if (!passed)
            return -Minimax(opp, own, true);
        const int diff = PopCount(own) - PopCount(opp), empties = 64 - PopCount(own | opp);
        return diff > 0 ? diff + empties : diff < 0 ? diff - empties : 0;
    }
    int best = -64;
    for (; moves; moves = WithoutFirst(moves)) {
        const int square = FirstSquare(moves);
        const std::uint64_t flips = Flips(own, opp, square);
        best = std::max(best, -Minimax(opp ^ flips, own | flips | SquareBit(square)));
    }
    return best;
}

int AfterMove(std::uint64_t own, std::uint64_t opp, int square) {
    if (square == PassSquare)
        return -Minimax(opp, own, true);
    const std::uint64_t flips = Flips(own, opp, square);
    return -Minimax(opp ^ flips, own | flips | SquareBit(square));
}

}  // namespace

TEST(Endgame, ExactScoreAndBestMoveAgreeWithMinimax) {
    std::mt19937_64 random(59);
    TEndgameSolver solver(1 << 20);
    int passes = 0;
    for (int i = 0; i < 60; ++i) {
        const test::TRandomPosition p = test::RandomPosition(random, 1 + i % 10);
        const int exact = Minimax(p.Own, p.Opp);
        const TEndgameResult result = solver.Solve(p.Own, p.Opp);
        ASSERT_FALSE(result.Aborted);
        ASSERT_EQ(result.Score, exact) << "position " << i;
        if (!LegalMoves(p.Own, p.Opp) && !LegalMoves(p.Opp, p.Own)) {
            EXPECT_EQ(result.BestSquare, NoSquare);
            continue;
        }
        passes += result.BestSquare == PassSquare;
        ASSERT_TRUE(result.BestSquare == PassSquare ? !LegalMoves(p.Own, p.Opp)
                                                     : (LegalMoves(p.Own, p.Opp) & SquareBit(result.BestSquare)) != 0);
        EXPECT_EQ(AfterMove(p.Own, p.Opp, result.BestSquare), exact) << "position " << i;
        EXPECT_GT(result.Nodes, 0u);
    }
    EXPECT_GT(passes, 0) << "no pass at the root was tried";
}

TEST(Endgame, NarrowWindowsGiveBoundsOnTheRightSide) {
    std::mt19937_64 random(48);
    TEndgameSolver solver(1 << 16);
    for (int i = 0; i < 20; ++i) {
        const test::TRandomPosition p = test::RandomPosition(random, 6 + i % 5);
        const int exact = Minimax(p.Own, p.Opp);
        for (int alpha : {exact - 3, exact - 1, exact, exact + 1}) {
            const TEndgameResult result = solver.Solve(p.Own, p.Opp, alpha, alpha + 2);
            if (exact <= alpha)
                EXPECT_LE(result.Score, alpha) << "position " << i << " window " << alpha;
            else if (exact >= alpha + 2)
                EXPECT_GE(result.Score, alpha + 2) << "position " << i << " window " << alpha;
            else
                EXPECT_EQ(result.Score, exact) << "position " << i << " window " << alpha;
            EXPECT_TRUE(exact <= alpha ? result.Score >= exact : exact >= alpha + 2 ? result.Score <= exact : true)
                << "a bound that does not hold, position " << i << " window " << alpha;
        }
    }
}

TEST(Endgame, ARaisedStopFlagAbortsTheSearch) {
    std::mt19937_64 random(7);
    const test::TRandomPosition p = test::RandomPosition(random, 16);
    TEndgameSolver solver(1 << 16);
    const std::atomic<bool> stop{true};
    const TEndgameResult result = solver.Solve(p.Own, p.Opp, -64, 64, &stop);
    EXPECT_TRUE(result.Aborted);
    EXPECT_EQ(result.BestSquare, NoSquare);
    EXPECT_LT(result.Nodes, 100000u);
}
