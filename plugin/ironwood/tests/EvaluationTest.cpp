// The evaluation: finished games scored exactly, stable edge discs, and a
// judgement that does not depend on how the board is turned or mirrored.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Evaluation.h"

#include "plugin/ironwood/tests/RandomPlay.h"

#include <gtest/gtest.h>

#include <random>

namespace ironwood {
namespace {

// The set of squares from a diagram, row 0 first: 'x' marks the set.
std::uint64_t SetOf(const char* rows, char mark) {
    std::uint64_t set = 0;
    for (int square = 0; square < 64; ++square)
        if (rows[square] == mark)
            set |= SquareBit(square);
    return set;
}

TEST(Evaluation, FinishedGamesScoreTheirMarginWithEmptiesToTheWinner) {
    struct Case {
        int Own, Opp, Expected;
    } cases[] = {{40, 24, 16}, {24, 40, -16}, {32, 32, 0}, {30, 20, 24}, {13, 20, -38}, {0, 10, -64}, {5, 5, 0}};
    for (const Case& c : cases) {
        const std::uint64_t own = c.Own ? ~std::uint64_t{0} >> (64 - c.Own) : 0;
        const std::uint64_t opp = c.Opp ? (~std::uint64_t{0} >> (64 - c.Opp)) << c.Own : 0;
        EXPECT_EQ(FinalScore(own, opp), c.Expected * DiscValue) << c.Own << ":" << c.Opp;
    }
}

TEST(Evaluation, StableDiscsRunFromOwnedCornersAndFillFullEdges) {
    const char* board =
        "xxxo...x"
        "x......."
        "x......."
        "o......."
        "........"
        "........"
        "o......o"
        "xoxoxoxo";
    const std::uint64_t x = SetOf(board, 'x'), o = SetOf(board, 'o');
    // Every x: a1's runs (a1-c1, a1-a3), h1 alone, the full bottom edge.
    EXPECT_EQ(StableEdgeDiscs(x, o), x);
    // o only on the full edge and h8's run up to h7: d1, a4 and a7 can turn.
    EXPECT_EQ(StableEdgeDiscs(o, x), SquareBit(57) | SquareBit(59) | SquareBit(61) | SquareBit(63) |
                                         SquareBit(55));
}

TEST(Evaluation, TheEightSymmetriesOfAPositionScoreAlike) {
    std::mt19937 random(3);
    for (int trial = 0; trial < 40; ++trial) {
        std::uint64_t own = StartOwn, opp = StartOpp;
        for (int ply = 0, plies = int(random() % 56); ply < plies; ++ply) {
            std::uint64_t moves = LegalMoves(own, opp);
            if (!moves) {
                std::swap(own, opp);
                moves = LegalMoves(own, opp);
                if (!moves)
                    break;
            }
            for (int skip = int(random() % unsigned(PopCount(moves))); skip > 0; --skip)
                moves = WithoutFirst(moves);
            const std::uint64_t flipped = Flips(own, opp, FirstSquare(moves));
            const std::uint64_t next = own | flipped | SquareBit(FirstSquare(moves));
            own = opp & ~flipped;
            opp = next;
        }
        const int score = Evaluate(own, opp);
        EXPECT_LE(std::abs(score), 64 * DiscValue);
        for (int symmetry = 1; symmetry < 8; ++symmetry)
            EXPECT_EQ(Evaluate(test::Transform(own, symmetry), test::Transform(opp, symmetry)), score) << symmetry;
    }
}

}  // namespace
}  // namespace ironwood
