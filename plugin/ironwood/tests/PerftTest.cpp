// Leaf counts: the published ones from the start, and the counts of a plain
// walk over the game's own rules from late positions, where passes and game
// ends are common.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Perft.h"
#include "plugin/ironwood/tests/NoDrawing.h"
#include "plugin/ironwood/tests/RandomPlay.h"

#include "game/Player.h"
#include "game/Rules.h"

#include <gtest/gtest.h>

#include <random>

using namespace ironwood;

namespace {

using test::TNoDrawing;

struct TRulesCount {
    int Passes = 0, Ends = 0;

    // The count over the rules' board: a pass is a ply, and a finished game
    // stays one leaf however deep the count goes.
    std::uint64_t Perft(const Board& board, CellValue mover, int depth) {
        if (depth == 0)
            return 1;
        std::uint64_t leaves = 0;
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column)
                if (IsLegalMove(board, mover, row, column)) {
                    Board after = board;
                    TMan player(mover, &after);
                    TNoDrawing observer;
                    PlayMove(player, row, column, observer);
                    leaves += Perft(after, OpponentOf(mover), depth - 1);
                }
        if (CountLegalMoves(board, mover) > 0)
            return leaves;
        if (CountLegalMoves(board, OpponentOf(mover)) == 0) {
            ++Ends;
            return 1;
        }
        ++Passes;
        return Perft(board, OpponentOf(mover), depth - 1);
    }
};

}  // namespace

TEST(Perft, PublishedCountsFromTheStart) {
    const std::uint64_t published[] = {1, 4, 12, 56, 244, 1396, 8200, 55092, 390216};
    for (int depth = 0; depth < int(std::size(published)); ++depth)
        EXPECT_EQ(Perft(StartOwn, StartOpp, depth), published[depth]) << "depth " << depth;
    // The baseline code too, whichever the processor picks above.
    EXPECT_EQ(Perft(StartOwn, StartOpp, 8, TInstructions::Baseline), published[8]);
}

// Each set of instructions the processor has against the baseline code, on
// positions from every stage of the game (where the sets counted range from
// empty to dense).
TEST(Perft, InstructionSetsAgreeThroughRandomGames) {
    for (TInstructions instructions : {TInstructions::Popcnt, TInstructions::PopcntAvx}) {
        if (!HasInstructions(instructions))
            continue;
        std::mt19937_64 random(23);
        for (int game = 0; game < 60; ++game) {
            const test::TRandomPosition p = test::RandomPosition(random, 4 + game % 56);
            for (int depth = 1; depth <= 4; ++depth)
                ASSERT_EQ(Perft(p.Own, p.Opp, depth, instructions), Perft(p.Own, p.Opp, depth, TInstructions::Baseline))
                    << "instructions " << int(instructions) << " game " << game << " depth " << depth;
        }
    }
}

TEST(Perft, MatchesTheRulesFromLatePositions) {
    std::mt19937_64 random(11);
    TRulesCount rules;
    for (int game = 0; game < 40; ++game) {
        // A random game stopped with 2 to 13 empties.
        const test::TRandomPosition p = test::RandomPosition(random, 2 + game % 12);
        const CellValue mover = p.FirstMoverToMove ? White : Black;
        Board board = EmptyBoard();
        for (int square = 0; square < 64; ++square)
            if ((p.Own | p.Opp) & SquareBit(square))
                board[std::size_t(square)] = p.Own & SquareBit(square) ? mover : OpponentOf(mover);
        for (int depth = 1; depth <= 4; ++depth)
            ASSERT_EQ(Perft(p.Own, p.Opp, depth), rules.Perft(board, mover, depth)) << "game " << game << " depth " << depth;
    }
    EXPECT_GT(rules.Passes, 0);
    EXPECT_GT(rules.Ends, 0);
}
