#pragma once
// Where the board lies on the window's client area. Squares are 50 pixels
// apart; square (row, column) has its outline on x = 50 (row + 1) and
// 50 (row + 2), y = 50 (column + 1) and 50 (column + 2): the row runs across.

#include <cstdint>

constexpr int SquarePitch = 50;
constexpr int BoardOrigin = 50;  // the outer outline's left and top line
constexpr int MarkerX = 236, MarkerY = 451;  // the side-to-move marker's corner

// The pixel of a square's outline, left or top: 50 (index + 1).
constexpr int SquareEdge(int index) { return SquarePitch * (index + 1); }

struct Square {
    int Row;
    int Column;
};

// The square under client pixel (x, y), with division that truncates towards
// zero as the game always has: x = 50 is off the board, 51 to 100 is row 0,
// a shared outline belongs to the square left of it (or above). The caller
// rejects values outside 0-7.
constexpr Square SquareAt(int x, int y) {
    return {int((std::int64_t(x) + 49) / 50 - 2), int((std::int64_t(y) + 49) / 50 - 2)};
}

static_assert(SquareAt(50, 60).Row == -1 && SquareAt(51, 60).Row == 0);
static_assert(SquareAt(450, 60).Row == 7 && SquareAt(451, 60).Row == 8);
