// The solver against plain minimax on small endgames: the exact score, a
// best move that keeps it, the bounds outside a window, passes and finished
// games at the root, and the stop flag; and the line tables it relies on.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Endgame.h"
#include "plugin/ironwood/EndgameLines.h"
#include "plugin/ironwood/PatternWeights.h"
#include "plugin/ironwood/tests/RandomPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>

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

// Every move loses all the discs: no test ever fails high, and the move
// must still be named (the FFO tool printed none).
TEST(Endgame, APositionLostByEveryDiscStillNamesAMove) {
    const char rows[] = "OOOOOOO."
                        "OOOOOOO."
                        "OOOOOOOO"
                        "OOO.OOOO"
                        "OOOOOOOX"
                        "..OOOOOO"
                        "OOOO..OO"
                        "OOOOOOOO";
    std::uint64_t own = 0, opp = 0;
    for (int square = 0; square < 64; ++square) {
        own |= rows[square] == 'X' ? SquareBit(square) : 0;
        opp |= rows[square] == 'O' ? SquareBit(square) : 0;
    }
    ASSERT_EQ(Minimax(own, opp), -64);
    TEndgameSolver solver(1 << 16);
    for (auto [alpha, beta] : {std::pair{-64, 64}, {-64, 0}, {-1, 1}}) {
        solver.Clear();
        const TEndgameResult result = solver.Solve(own, opp, alpha, beta);
        EXPECT_EQ(result.Score, -64) << alpha << ".." << beta;
        EXPECT_NE(LegalMoves(own, opp) & SquareBit(result.BestSquare & 63), 0u) << SquareName(result.BestSquare);
        EXPECT_GE(result.BestSquare, 0);
    }
}

TEST(Endgame, WindowsGiveBoundsOnTheRightSide) {
    std::mt19937_64 random(48);
    TEndgameSolver solver(1 << 16);
    for (int i = 0; i < 20; ++i) {
        const test::TRandomPosition p = test::RandomPosition(random, 6 + i % 5);
        const int exact = Minimax(p.Own, p.Opp);
        // Null windows, narrow ones, and wide ones on either side.
        const std::pair<int, int> windows[] = {{exact - 3, exact - 1}, {exact - 1, exact + 1}, {exact, exact + 2},
                                               {exact + 1, exact + 3}, {exact - 1, exact}, {exact, exact + 1},
                                               {exact - 20, exact - 4}, {exact + 4, exact + 30}, {exact - 9, exact + 5}};
        for (auto [alpha, beta] : windows) {
            solver.Clear();
            const TEndgameResult result = solver.Solve(p.Own, p.Opp, alpha, beta);
            const std::string where = "position " + std::to_string(i) + " window " + std::to_string(alpha) + ".." +
                                      std::to_string(beta) + " exact " + std::to_string(exact);
            if (exact <= alpha) {
                EXPECT_LE(result.Score, alpha) << where;
                EXPECT_GE(result.Score, exact) << "not a bound: " << where;
            } else if (exact >= beta) {
                EXPECT_GE(result.Score, beta) << where;
                EXPECT_LE(result.Score, exact) << "not a bound: " << where;
                if (result.BestSquare != NoSquare) {
                    EXPECT_GE(AfterMove(p.Own, p.Opp, result.BestSquare), beta) << where;
                }
            } else {
                EXPECT_EQ(result.Score, exact) << where;
            }
        }
    }
}

// From 18 empties on, a selective pass that skips moves runs first and leaves
// its guesses in the table. The exact result must not rest on any of them:
// checked against the children solved one by one on another solver, below
// the pass, and again with narrow windows on the same solver, whose table
// then holds both kinds of entries.
TEST(Endgame, TheSelectivePassLeavesTheResultExact) {
    std::mt19937_64 random(18);
    TEndgameSolver solver(1 << 20), checker(1 << 20);
    for (int i = 0; i < 3; ++i) {
        const test::TRandomPosition p = test::RandomPosition(random, 18);
        std::uint64_t moves = LegalMoves(p.Own, p.Opp);
        ASSERT_EQ(64 - PopCount(p.Own | p.Opp), 18);
        ASSERT_NE(moves, 0u);
        const TEndgameResult result = solver.Solve(p.Own, p.Opp);
        ASSERT_FALSE(result.Aborted);
        // No move does better, and the move found does as well: null windows
        // around the score found, each on a cleared table.
        const int exact = result.Score;
        for (; moves; moves = WithoutFirst(moves)) {
            const int square = FirstSquare(moves);
            const std::uint64_t flips = Flips(p.Own, p.Opp, square);
            const std::uint64_t childOwn = p.Opp ^ flips, childOpp = p.Own | flips | SquareBit(square);
            checker.Clear();
            if (square == result.BestSquare)
                EXPECT_EQ(-checker.Solve(childOwn, childOpp, -exact - 1, -exact + 1).Score, exact) << "position " << i;
            else
                EXPECT_LE(-checker.Solve(childOwn, childOpp, -exact - 1, -exact).Score, exact) << "position " << i;
        }
        for (auto [alpha, beta] : {std::pair{exact - 1, exact + 1}, {exact - 5, exact - 1}, {exact + 1, exact + 5}}) {
            const int score = solver.Solve(p.Own, p.Opp, alpha, beta).Score;
            if (alpha < exact && exact < beta)
                EXPECT_EQ(score, exact) << "position " << i;
            else if (exact <= alpha)
                EXPECT_LE(score, alpha) << "position " << i;
            else
                EXPECT_GE(score, beta) << "position " << i;
        }
    }
}

// With the fitted weights the solver sorts high in the tree by a shallow
// search of their judgement and starts its tests at that search's guess;
// neither may change the result. Checked against the mobility-only solver,
// the move found by solving its child, and narrow windows on the same table.
TEST(Endgame, TheFittedOrderingAndGuessLeaveTheResultExact) {
    TPatternWeights weights;
    std::string error;
    ASSERT_TRUE(weights.LoadFile(IRONWOOD_WEIGHTS_FILE, error)) << error;
    std::mt19937_64 random(20);
    TEndgameSolver fitted(1 << 20), plain(1 << 20);
    fitted.UseWeights(&weights);
    for (int i = 0; i < 3; ++i) {
        const test::TRandomPosition p = test::RandomPosition(random, 16 + i);
        if (!LegalMoves(p.Own, p.Opp))
            continue;
        fitted.Clear();
        plain.Clear();
        const TEndgameResult result = fitted.Solve(p.Own, p.Opp);
        ASSERT_FALSE(result.Aborted);
        // The plain solver's null windows around the score found: it is the
        // score, and the move found reaches it.
        const int exact = result.Score;
        EXPECT_EQ(plain.Solve(p.Own, p.Opp, exact - 1, exact + 1).Score, exact) << "position " << i;
        const std::uint64_t flips = Flips(p.Own, p.Opp, result.BestSquare);
        plain.Clear();
        EXPECT_EQ(-plain.Solve(p.Opp ^ flips, p.Own | flips | SquareBit(result.BestSquare), -exact - 1, -exact + 1).Score,
                  exact)
            << "position " << i;
        for (auto [alpha, beta] : {std::pair{exact - 1, exact + 1}, {exact - 9, exact - 1}, {exact + 1, exact + 9}}) {
            const int score = fitted.Solve(p.Own, p.Opp, alpha, beta).Score;
            if (alpha < exact && exact < beta)
                EXPECT_EQ(score, exact) << "position " << i;
            else if (exact <= alpha)
                EXPECT_LE(score, alpha) << "position " << i;
            else
                EXPECT_GE(score, beta) << "position " << i;
        }
    }
}

TEST(Endgame, StableDiscsStayThroughRandomPlayouts) {
    std::mt19937_64 random(45);
    int stableSeen = 0;
    for (int i = 0; i < 300; ++i) {
        test::TRandomPosition p = test::RandomPosition(random, 30 - i % 28);
        const std::uint64_t stable = StableDiscs(p.Own, p.Own | p.Opp);
        stableSeen += PopCount(stable);
        // Own's discs sit in Own or Opp as the turn goes round.
        bool ownToMove = true;
        for (int passes = 0; passes < 2;) {
            std::uint64_t moves = LegalMoves(p.Own, p.Opp);
            if (!moves) {
                ++passes;
            } else {
                passes = 0;
                for (int skip = int(random() % std::uint64_t(PopCount(moves))); skip > 0; --skip)
                    moves = WithoutFirst(moves);
                const std::uint64_t flips = Flips(p.Own, p.Opp, FirstSquare(moves));
                p.Own |= flips | (moves & (~moves + 1));
                p.Opp &= ~flips;
            }
            std::swap(p.Own, p.Opp);
            ownToMove = !ownToMove;
            ASSERT_EQ(stable & (ownToMove ? p.Own : p.Opp), stable) << "position " << i;
        }
    }
    EXPECT_GT(stableSeen, 300);
}

TEST(Endgame, LastFlipCountsMatchTheFlips) {
    std::mt19937_64 random(63);
    for (int i = 0; i < 2000; ++i) {
        const int square = int(random() % 64);
        const std::uint64_t own = random() & ~SquareBit(square), opp = ~own & ~SquareBit(square);
        ASSERT_EQ(CountLastFlips(own, square), PopCount(Flips(own, opp, square))) << SquareName(square);
    }
}

TEST(Endgame, ARaisedStopFlagAbortsTheSearch) {
    std::mt19937_64 random(7);
    // Below and above the empties where the selective pass runs first.
    for (int empties : {16, 22}) {
        const test::TRandomPosition p = test::RandomPosition(random, empties);
        TEndgameSolver solver(1 << 16);
        const std::atomic<bool> stop{true};
        const TEndgameResult result = solver.Solve(p.Own, p.Opp, -64, 64, &stop);
        EXPECT_TRUE(result.Aborted) << empties;
        EXPECT_EQ(result.BestSquare, NoSquare) << empties;
        EXPECT_LT(result.Nodes, 100000u) << empties;
    }
}
