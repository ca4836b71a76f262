// Move generation against the game's own rules, square by square, on
// positions from random games and on random scatters of discs (which reach
// lines and edges that games seldom do).
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/tests/NoDrawing.h"
#include "plugin/ironwood/tests/RandomPlay.h"

#include "game/Player.h"
#include "game/Rules.h"

#include <gtest/gtest.h>

#include <random>

using namespace ironwood;

namespace {

using test::TNoDrawing;

Board ToBoard(std::uint64_t white, std::uint64_t black) {
    Board board = EmptyBoard();
    for (int square = 0; square < 64; ++square)
        if (white & SquareBit(square))
            board[std::size_t(square)] = White;
        else if (black & SquareBit(square))
            board[std::size_t(square)] = Black;
    return board;
}

std::uint64_t DiscsOf(const Board& board, CellValue colour) {
    std::uint64_t set = 0;
    for (int square = 0; square < 64; ++square)
        if (board[std::size_t(square)] == colour)
            set |= SquareBit(square);
    return set;
}

// Both sides of a position against the rules: the legal squares, and the
// board after each legal move.
void ExpectAgreement(std::uint64_t white, std::uint64_t black) {
    const Board board = ToBoard(white, black);
    for (CellValue colour : {White, Black}) {
        const std::uint64_t own = colour == White ? white : black, opp = colour == White ? black : white;
        const std::uint64_t moves = LegalMoves(own, opp);
        for (int square = 0; square < 64; ++square) {
            const int row = square / 8, column = square % 8;
            const bool legal = IsLegalMove(board, colour, row, column);
            ASSERT_EQ(legal, (moves & SquareBit(square)) != 0) << SquareName(square);
            const std::uint64_t flips = Flips(own, opp, square);
            if (!((white | black) & SquareBit(square))) {
                ASSERT_EQ(FlipsAtEmpty(own, opp, square), flips) << SquareName(square);
            }
            if (!legal) {
                ASSERT_EQ(flips, 0u) << SquareName(square);
                continue;
            }
            Board after = board;
            TMan mover(colour, &after);
            TNoDrawing observer;
            PlayMove(mover, row, column, observer);
            ASSERT_EQ(own | flips | SquareBit(square), DiscsOf(after, colour)) << SquareName(square);
            ASSERT_EQ(opp & ~flips, DiscsOf(after, OpponentOf(colour))) << SquareName(square);
        }
    }
}

}  // namespace

TEST(Bitboard, AgreesWithTheRulesThroughRandomGames) {
    std::mt19937_64 random(17);
    for (int i = 0; i < 400; ++i) {
        const test::TRandomPosition p = test::RandomPosition(random, 60 - i % 60);
        ExpectAgreement(p.Own, p.Opp);
        if (HasFatalFailure())
            return;
    }
}

TEST(Bitboard, AgreesWithTheRulesOnRandomScatters) {
    std::mt19937_64 random(40);
    for (int i = 0; i < 300; ++i) {
        // Dense and sparse boards alike: each square is taken with a chance
        // that itself varies from board to board.
        const std::uint64_t taken = (random() & random()) | (i % 3 == 0 ? random() : 0);
        const std::uint64_t white = taken & random();
        ExpectAgreement(white, taken & ~white);
        if (HasFatalFailure())
            return;
        // The frontier: empty squares with a white neighbour.
        std::uint64_t frontier = 0;
        for (int square = 0; square < 64; ++square)
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int row = square / 8 + dr, column = square % 8 + dc;
                    if (IsOnBoard(row, column) && (white & SquareBit(row * 8 + column)) && !(taken & SquareBit(square)))
                        frontier |= SquareBit(square);
                }
        ASSERT_EQ(Frontier(white, ~taken), frontier);
    }
}

TEST(Bitboard, SquareNamesRoundTrip) {
    for (int square = 0; square < 64; ++square)
        EXPECT_EQ(ParseSquare(SquareName(square)), square);
    EXPECT_EQ(ParseSquare("H8"), 63);
    for (const char* bad : {"", "i1", "a9", "a0", "a10", "pass"})
        EXPECT_EQ(ParseSquare(bad), NoSquare) << bad;
    EXPECT_STREQ(SquareName(PassSquare), "pass");
}
