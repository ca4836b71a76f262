// The keyboard's square on the board and the words a screen reader says
// for a square.

#include "game/BoardFocus.h"
#include "game/Rules.h"

#include <gtest/gtest.h>

namespace {

// Only the four centre discs are set: White at CellIndex(3, 3) and (4, 4), Black at (3, 4) and (4,
// 3), and every other square Empty.
Board StartPosition() {
    Board board;
    board.fill(Empty);
    board[CellIndex(3, 3)] = board[CellIndex(4, 4)] = White;
    board[CellIndex(3, 4)] = board[CellIndex(4, 3)] = Black;
    return board;
}

// The scan goes column by column, top to bottom: C:5 on row 4 comes before E:3 on row 2, and
// passing true asks for the last square of that order instead.
TEST(BoardFocus, FirstAndLastLegalMovesInReadingOrder) {
    const Board board = StartPosition();
    const LegalSquareTest white = [&](int row, int column) { return IsLegalMove(board, White, row, column); };
    // White's four moves at the start are C:5, D:6, E:3 and F:4: lines C
    // to F from the top.
    const Square first = FirstLegalSquare(white), last = FirstLegalSquare(white, true);
    EXPECT_EQ(SquareName(first.Row, first.Column), "C:5");
    EXPECT_EQ(SquareName(last.Row, last.Column), "F:4");
    // With no legal square at all the result falls back to row 0, column 0, even when the last
    // square is asked for.
    const Square none = FirstLegalSquare([](int, int) { return false; }, true);
    EXPECT_EQ(none.Row, 0);
    EXPECT_EQ(none.Column, 0);
}

// In Square, Left and Right step the Row field and Up and Down step the Column field, so {3, 3}
// with Left gives {2, 3}; a step off an edge leaves the square as it was, and First and Last
// ignore From.
TEST(BoardFocus, ArrowsStopAtTheEdgeAndHomeEndJumpToLegalMoves) {
    const LegalSquareTest only = [](int row, int column) { return row == 2 && column == 6; };
    const struct {
        Square From;
        FocusKey Key;
        Square To;
    } cases[] = {
        {{3, 3}, FocusKey::Left, {2, 3}},  {{3, 3}, FocusKey::Right, {4, 3}}, {{3, 3}, FocusKey::Up, {3, 2}},
        {{3, 3}, FocusKey::Down, {3, 4}},  {{0, 5}, FocusKey::Left, {0, 5}},  {{7, 5}, FocusKey::Right, {7, 5}},
        {{5, 0}, FocusKey::Up, {5, 0}},    {{5, 7}, FocusKey::Down, {5, 7}},  {{0, 0}, FocusKey::First, {2, 6}},
        {{7, 7}, FocusKey::Last, {2, 6}},
    };
    for (const auto& test : cases) {
        const Square to = MoveFocus(test.From, test.Key, only);
        EXPECT_EQ(to.Row, test.To.Row) << int(test.Key) << " from " << test.From.Row << "," << test.From.Column;
        EXPECT_EQ(to.Column, test.To.Column) << int(test.Key) << " from " << test.From.Row << "," << test.From.Column;
    }
}

// The letter comes from the column and the number is the row plus one, so (5, 3) is D:6; the
// description adds its last phrase only for an empty legal square, not for the legal square
// holding a Black disc.
TEST(BoardFocus, SquaresAreNamedAsTheMoveListWritesThem) {
    EXPECT_EQ(SquareName(5, 3), "D:6");
    EXPECT_EQ(SquareName(0, 7), "H:1");
    EXPECT_EQ(SquareDescription(2, 4, White, false), "E:3, белая фишка");
    EXPECT_EQ(SquareDescription(2, 4, Black, true), "E:3, чёрная фишка");
    EXPECT_EQ(SquareDescription(5, 3, Empty, true), "D:6, пусто, можно ходить");
    EXPECT_EQ(SquareDescription(0, 0, Empty, false), "A:1, пусто");
}

}  // namespace
