// Leaf counts: the published ones from the start, and the counts of a plain
// walk over the game's own rules from late positions, where passes and game
// ends are common.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Perft.h"
#include "plugin/ironwood/tests/RandomPlay.h"

#include "game/Player.h"
#include "game/Rules.h"

#include <gtest/gtest.h>

#include <random>

using namespace ironwood;

namespace {

class TNoDrawing : public TMoveObserver {
public:
    void DrawDisc(int, int) override {}
    void MovePause() override {}
};

// The count over the rules' board: a pass is a ply, two in a row end the game.
std::uint64_t RulesPerft(const Board& board, CellValue mover, int depth, bool passed) {
    if (depth == 0)
        return 1;
    std::uint64_t leaves = 0;
    bool moved = false;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            if (IsLegalMove(board, mover, row, column)) {
                moved = true;
                Board after = board;
                TMan player(mover, &after);
                TNoDrawing observer;
                PlayMove(player, row, column, observer);
                leaves += RulesPerft(after, OpponentOf(mover), depth - 1, false);
            }
    if (!moved && !passed)
        leaves = RulesPerft(board, OpponentOf(mover), depth - 1, true);
    return leaves;
}

}  // namespace

TEST(Perft, PublishedCountsFromTheStart) {
    const std::uint64_t published[] = {1, 4, 12, 56, 244, 1396, 8200, 55092, 390216};
    for (int depth = 0; depth < int(std::size(published)); ++depth)
        EXPECT_EQ(Perft(StartOwn, StartOpp, depth), published[depth]) << "depth " << depth;
}

TEST(Perft, MatchesTheRulesFromLatePositions) {
    std::mt19937_64 random(11);
    for (int game = 0; game < 30; ++game) {
        // A random game stopped with 6 to 14 empties.
        const test::TRandomPosition p = test::RandomPosition(random, 6 + int(random() % 9));
        const CellValue mover = p.FirstMoverToMove ? White : Black;
        Board board = EmptyBoard();
        for (int square = 0; square < 64; ++square)
            if ((p.Own | p.Opp) & SquareBit(square))
                board[std::size_t(square)] = p.Own & SquareBit(square) ? mover : OpponentOf(mover);
        for (int depth = 1; depth <= 4; ++depth)
            ASSERT_EQ(Perft(p.Own, p.Opp, depth), RulesPerft(board, mover, depth, false)) << "game " << game << " depth " << depth;
    }
}
