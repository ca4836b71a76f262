#pragma once
// The board as a person without a mouse meets it: the square the keyboard
// points at, how the keys move it, and the words that name a square and what
// lies on it. The window draws the square and plays it as a click.
//
// Order on the board is the screen's reading order: the lines of squares
// from the top (letter A) down, each from the left (digit 1) across. On the
// Board's indices the column is the line, the row the place along it.

#include "board/Board.h"
#include "game/BoardGeometry.h"

#include <functional>
#include <string>

enum class FocusKey { Left, Right, Up, Down, First, Last };

// Whether the side to move may play (row, column).
using LegalSquareTest = std::function<bool(int row, int column)>;

// The first (or last) legal square in reading order; A:1's square, (0, 0),
// when there is none.
Square FirstLegalSquare(const LegalSquareTest& legal, bool last = false);

// Where key takes the focus square from square. The arrows stop at the
// board's edge (no wrap); First and Last go to the first and last legal move.
Square MoveFocus(Square square, FocusKey key, const LegalSquareTest& legal);

// The square as the move list writes it: "D:6" for (5, 3).
std::string SquareName(int row, int column);

// A square and its content as a screen reader says it: "E:3, белая фишка",
// "D:6, пусто, можно ходить", "A:1, пусто".
std::string SquareDescription(int row, int column, CellValue cell, bool legal);
