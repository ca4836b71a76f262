// The midgame search against plain minimax over the same evaluation: the
// pruning, the table, the aspiration windows and the move ordering may only
// make it faster, never change the score or pick a worse move.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Evaluation.h"
#include "plugin/ironwood/Search.h"

#include <gtest/gtest.h>

#include <random>

namespace ironwood {
namespace {

// Own is the side to move. {0, 0} marks "no position": no real position has an empty board, and
// the tests check both sets to skip it.
struct TPosition {
    std::uint64_t Own, Opp;  // Own to move, with a legal move
};

// A position after plies random moves from the start, passes included;
// nullopt-like {0, 0} when the game ended first.
TPosition RandomPosition(std::mt19937& random, int plies) {
    std::uint64_t own = StartOwn, opp = StartOpp;
    for (int ply = 0; ply < plies; ++ply) {
        std::uint64_t moves = LegalMoves(own, opp);
        // A pass swaps the sides and still uses up one of the plies. If neither side can move, the
        // game is over and the {0, 0} marker is returned.
        if (!moves) {
            if (!LegalMoves(opp, own))
                return {0, 0};
            std::swap(own, opp);
            continue;
        }
        // Drops a random number of the lowest moves, so FirstSquare picks that move, e.g. a skip
        // of 2 among 5 moves takes the third-lowest square.
        for (int skip = int(random() % unsigned(PopCount(moves))); skip > 0; --skip)
            moves = WithoutFirst(moves);
        const int square = FirstSquare(moves);
        const std::uint64_t flipped = Flips(own, opp, square);
        // The sides swap after the move, so own stays the side to move.
        const std::uint64_t next = own | flipped | SquareBit(square);
        own = opp & ~flipped;
        opp = next;
    }
    // If the side to move must pass, the move goes to the other side; if that side cannot move
    // either, the game is over.
    if (!LegalMoves(own, opp))
        std::swap(own, opp);
    return LegalMoves(own, opp) ? TPosition{own, opp} : TPosition{0, 0};
}

// Returns the next mover's discs (the old opponent's minus the flipped ones) and writes the
// mover's discs after the move into newOpp. Callers name them from the old mover's view and call
// Minimax(nextOpp, nextOwn).
std::uint64_t AfterMove(std::uint64_t own, std::uint64_t opp, int square, std::uint64_t& newOpp) {
    const std::uint64_t flipped = Flips(own, opp, square);
    newOpp = own | flipped | SquareBit(square);
    return opp & ~flipped;
}

// Negamax without pruning; a pass costs no depth, a finished game is exact.
int Minimax(std::uint64_t own, std::uint64_t opp, int depth) {
    const std::uint64_t moves = LegalMoves(own, opp);
    // Passing keeps the depth and negates the opponent's score. With no move on either side, the
    // exact final score is returned even at depth 0.
    if (!moves)
        return LegalMoves(opp, own) ? -Minimax(opp, own, depth) : FinalScore(own, opp);
    if (depth == 0)
        return Evaluate(own, opp);
    // Any legal move replaces this, since moves is not empty here.
    int best = -Infinity;
    for (std::uint64_t rest = moves; rest; rest = WithoutFirst(rest)) {
        std::uint64_t nextOwn;
        const std::uint64_t nextOpp = AfterMove(own, opp, FirstSquare(rest), nextOwn);
        best = std::max(best, -Minimax(nextOpp, nextOwn, depth - 1));
    }
    return best;
}

TEST(Search, ScoreAndMoveAgreeWithMinimaxOnRandomPositions) {
    std::mt19937 random(17);
    int checked = 0;
    for (int plies : {2, 10, 20, 30, 40, 48, 54}) {
        for (int trial = 0; trial < 4; ++trial) {
            const TPosition position = RandomPosition(random, plies);
            if (!position.Own && !position.Opp)
                continue;
            for (int depth : {1, 3, 4}) {
                // A new table for each depth, so no entries carry over from a shallower search.
                TTranspositionTable table(1 << 16);
                TSearch search(table);
                TSearchLimits limits;
                limits.MaxDepth = depth;
                const TSearchResult result = search.Run(position.Own, position.Opp, limits);
                const int empties = 64 - PopCount(position.Own | position.Opp);
                // Minimax is capped at the empties count. At that depth every line already reaches
                // the game's end, since each move fills a square.
                const int expected = Minimax(position.Own, position.Opp, std::min(depth, empties));
                ASSERT_EQ(result.Score, expected) << "plies " << plies << " depth " << depth;
                ASSERT_TRUE(LegalMoves(position.Own, position.Opp) & SquareBit(result.Square));
                std::uint64_t nextOwn;
                const std::uint64_t nextOpp = AfterMove(position.Own, position.Opp, result.Square, nextOwn);
                // The chosen move's own value must equal the best score, so a move that ties the
                // best also passes.
                EXPECT_EQ(-Minimax(nextOpp, nextOwn, std::min(depth, empties) - 1), expected)
                    << "the chosen move is not a best one";
                ++checked;
            }
        }
    }
    // Requires at least 61 of the 84 combinations (7 ply counts, 4 trials, 3 depths) to have had a
    // position, so ended games cannot quietly empty the test.
    EXPECT_GT(checked, 60);
}

TEST(Search, EveryMoveIsScoredAsMinimaxScoresIt) {
    std::mt19937 random(5);
    for (int plies : {8, 25, 50}) {
        const TPosition position = RandomPosition(random, plies);
        ASSERT_TRUE(position.Own || position.Opp);
        TTranspositionTable table(1 << 16);
        TSearch search(table);
        // One score per legal move at depth 3. The move itself uses one ply, so each score is
        // matched against the child's negated depth-2 minimax.
        const std::vector<TScoredMove> scored = search.ScoreMoves(position.Own, position.Opp, 3, nullptr);
        ASSERT_EQ(int(scored.size()), PopCount(LegalMoves(position.Own, position.Opp)));
        for (const TScoredMove& move : scored) {
            std::uint64_t nextOwn;
            const std::uint64_t nextOpp = AfterMove(position.Own, position.Opp, move.Square, nextOwn);
            EXPECT_EQ(move.Score, -Minimax(nextOpp, nextOwn, 2)) << SquareName(move.Square);
        }
    }
}

// A search stopped before it began still names a legal move.
TEST(Search, AStoppedSearchStillNamesALegalMove) {
    std::mt19937 random(9);
    // One table is shared by all three searches.
    TTranspositionTable table(1 << 16);
    const std::atomic<bool> stop{true};
    // Zero plies gives the starting position.
    for (int plies : {0, 15, 35}) {
        const TPosition position = RandomPosition(random, plies);
        ASSERT_TRUE(position.Own || position.Opp);
        TSearch search(table);
        TSearchLimits limits;
        limits.MaxDepth = 20;
        limits.Stop = &stop;
        const TSearchResult result = search.Run(position.Own, position.Opp, limits);
        EXPECT_TRUE(LegalMoves(position.Own, position.Opp) & SquareBit(result.Square));
        // A stopped ScoreMoves returns no scores at all rather than a partial list.
        EXPECT_TRUE(search.ScoreMoves(position.Own, position.Opp, 4, &stop).empty());
    }
}

}  // namespace
}  // namespace ironwood
