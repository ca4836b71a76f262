// Move generation against the square-by-square rules, flip lists in their
// stored order.
#include "plugin/treescan/Position.h"
#include "plugin/treescan/tests/Oracle.h"

#include <gtest/gtest.h>

namespace treescan {
namespace {

// Runs the direction-by-direction move generator, then EmitFlips for the square. The buffer
// receives two bytes per flipped disc, which are read back as (row, column) pairs so they can be
// compared in order with the oracle's flip list.
std::vector<std::pair<int, int>> Emitted(int square, Bits own, Bits opp) {
    MovesByDirection byDirection;
    LegalMoves(own, opp, byDirection);
    std::uint8_t pairs[2 * 19 + 16];
    const int count = EmitFlips(square, DirectionsOf(square, byDirection), opp, pairs);
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < count; ++i) out.emplace_back(pairs[2 * i], pairs[2 * i + 1]);
    return out;
}

// Checks one side's moves both ways. Each oracle move must be in the legal set, with the same flip
// order and the same flip mask from Flips. Each found bit is cleared, so whatever is left at the
// end is a move the oracle lacks.
void ExpectSameMoves(const oracle::Cells& cells, Colour mover) {
    const Position position = oracle::FromCells(cells);
    const Bits own = position.Discs[mover], opp = position.Discs[Other(mover)];
    MovesByDirection byDirection;
    Bits legal = LegalMoves(own, opp, byDirection);
    // The overload without per-direction output must give the same set.
    EXPECT_EQ(legal, LegalMoves(own, opp));
    for (const oracle::Move& move : oracle::Moves(cells, mover)) {
        const int square = move.Row * 8 + move.Column;
        ASSERT_TRUE(legal & SquareBit(square)) << "missing " << move.Row << "," << move.Column;
        legal &= ~SquareBit(square);
        EXPECT_EQ(Emitted(square, own, opp), move.Flipped);
        Bits mask = 0;
        for (auto [r, c] : move.Flipped) mask |= SquareBit(r * 8 + c);
        EXPECT_EQ(Flips(square, own, opp), mask);
    }
    EXPECT_EQ(legal, 0u) << "extra moves";
}

// Each position comes from its own generator seeded from the outer one, so the positions at plies
// 0, 3, ..., 57 come from unrelated games. A game that ended early stops the remaining plies of
// that game index.
TEST(Position, MovesAndFlipOrderMatchTheRulesOnRandomPositions) {
    std::mt19937 random(7);
    for (int game = 0; game < 60; ++game)
        for (int plies = 0; plies < 60; plies += 3) {
            std::mt19937 line(random());
            const auto reached = oracle::RandomPosition(line, plies);
            if (!reached) break;
            ExpectSameMoves(reached->Board, Black);
            ExpectSameMoves(reached->Board, White);
        }
}

// Black fills column 0, row 0 and the main diagonal between corner 0 and White discs at squares
// 56, 7 and 63. White at square 0 therefore closes three lines of six, and the flips come line by
// line, each from the far end inward.
TEST(Position, CornerClosingThreeLinesFlipsEighteenLineByLine) {
    oracle::Cells cells;
    cells.fill(Empty);
    for (int i = 1; i <= 6; ++i) cells[std::size_t(i * 8)] = cells[std::size_t(i)] = cells[std::size_t(i * 9)] = Black;
    cells[7 * 8] = cells[7] = cells[63] = White;
    const Position position = oracle::FromCells(cells);
    std::vector<std::pair<int, int>> expected;
    for (int i = 6; i >= 1; --i) expected.emplace_back(i, 0);  // (+1, 0)
    for (int i = 6; i >= 1; --i) expected.emplace_back(0, i);  // (0, +1)
    for (int i = 6; i >= 1; --i) expected.emplace_back(i, i);  // (+1, +1)
    EXPECT_EQ(Emitted(0, position.Discs[White], position.Discs[Black]), expected);
    EXPECT_TRUE(IsLegalSquare(position, White, 0));
}

TEST(Position, OpenLinesAndOccupiedSquaresAreNotMoves) {
    oracle::Cells cells;
    cells.fill(Empty);
    // A line of Black to the edge with no White behind it.
    cells[8 * 3 + 5] = cells[8 * 3 + 6] = cells[8 * 3 + 7] = Black;
    cells[8 * 0 + 0] = White;
    const Position position = oracle::FromCells(cells);
    EXPECT_FALSE(IsLegalSquare(position, White, 8 * 3 + 4));
    EXPECT_EQ(Flips(8 * 3 + 4, position.Discs[White], position.Discs[Black]), 0u);
    // Every occupied square of the start position, for either side.
    const Position start = StartPosition();
    // Squares 27, 28, 35 and 36 are the four centre discs.
    for (int square : {27, 28, 35, 36}) {
        EXPECT_FALSE(IsLegalSquare(start, White, square));
        EXPECT_FALSE(IsLegalSquare(start, Black, square));
    }
    EXPECT_EQ(LegalMoves(start.Discs[White], start.Discs[Black]),
              SquareBit(2 * 8 + 4) | SquareBit(3 * 8 + 5) | SquareBit(4 * 8 + 2) | SquareBit(5 * 8 + 3));
}

TEST(Position, PlayAnywayPlacesTheDiscAndFlipsOnlyClosedLines) {
    const Position start = StartPosition();
    const Position next = PlayAnyway(start, White, 0);  // not a move: nothing closes
    EXPECT_EQ(next.Cell(0), White);
    EXPECT_EQ(next.Discs[Black], start.Discs[Black]);
    // Square 20 closes the line through (3,4), so that disc turns White.
    const Position played = PlayAnyway(start, White, 2 * 8 + 4);
    EXPECT_EQ(played.Cell(3 * 8 + 4), White);
}

}  // namespace
}  // namespace treescan
