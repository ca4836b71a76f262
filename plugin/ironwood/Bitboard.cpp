/*
 * Builds, at compile time, the per-square table of lines that the flip formulas read, and converts
 * square numbers to and from their names. Ray walks from a square one row and column step at a
 * time until it leaves the board. MakeSquareLines pairs each higher-bit diagonal or column ray
 * with a mirrored lower-bit ray and keeps the two row rays apart. MakeLines expands this over all
 * 64 squares.
 */
#include "plugin/ironwood/Bitboard.h"

#include <array>
#include <utility>

namespace ironwood {

namespace {

// The squares from square outward in one direction, square itself left out.
// Directions 0-3 run toward higher bits (+1, +7, +8, +9), 4-7 toward lower
// (-1, -7, -8, -9).
constexpr int RowSteps[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// Each direction's row and column step: direction 1 (+7) is row +1, column -1; direction 5 (-7) is
// row -1, column +1.
constexpr int ColumnSteps[8] = {1, -1, 0, 1, -1, 1, 0, -1};

constexpr std::uint64_t Ray(int square, int direction) {
    std::uint64_t ray = 0;
    for (int row = square / 8 + RowSteps[direction], column = square % 8 + ColumnSteps[direction];
         row >= 0 && row < 8 && column >= 0 && column < 8;
         row += RowSteps[direction], column += ColumnSteps[direction])
        ray |= SquareBit(row * 8 + column);
    return ray;
}

constexpr detail::TSquareLines MakeSquareLines(int square) {
    using detail::Mirror;
    using detail::TPair;
    detail::TSquareLines lines{};
    // Mirroring flips rows, so -9 (row -1, column -1) becomes a +7 step: both lanes of a pair then
    // shift the same way.
    lines.Pairs[0] = TPair{Ray(square, 1), Mirror(Ray(square, 7))};
    lines.Pairs[1] = TPair{Ray(square, 2), Mirror(Ray(square, 6))};
    lines.Pairs[2] = TPair{Ray(square, 3), Mirror(Ray(square, 5))};
    lines.Right = Ray(square, 0);
    lines.Left = Ray(square, 4);
    return lines;
}

template <std::size_t... Squares>
constexpr std::array<detail::TSquareLines, 64> MakeLines(std::index_sequence<Squares...>) {
    return {MakeSquareLines(int(Squares))...};
}

}  // namespace

namespace detail {

// Evaluated entirely at compile time, one cache-line entry per square.
constexpr std::array<TSquareLines, 64> Lines = MakeLines(std::make_index_sequence<64>());

}  // namespace detail

const char* SquareName(int square) {
    static constexpr const char* Names[65] = {
        "a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1", "a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2",
        "a3", "b3", "c3", "d3", "e3", "f3", "g3", "h3", "a4", "b4", "c4", "d4", "e4", "f4", "g4", "h4",
        "a5", "b5", "c5", "d5", "e5", "f5", "g5", "h5", "a6", "b6", "c6", "d6", "e6", "f6", "g6", "h6",
        "a7", "b7", "c7", "d7", "e7", "f7", "g7", "h7", "a8", "b8", "c8", "d8", "e8", "f8", "g8", "h8",
        "pass"};
    // The 65th name lets PassSquare (64) map to "pass".
    return square >= 0 && square <= PassSquare ? Names[square] : "--";
}

int ParseSquare(const char* text) {
    // Only strings of exactly two characters go on; a null, empty, one-character or longer string
    // gives NoSquare.
    if (!text || !text[0] || !text[1] || text[2])
        return NoSquare;
    // OR-ing with 0x20 folds an uppercase letter to lowercase, so "D3" gives column 3, row 2,
    // square 19.
    const int column = (text[0] | 0x20) - 'a', row = text[1] - '1';
    return column >= 0 && column < 8 && row >= 0 && row < 8 ? row * 8 + column : NoSquare;
}

}  // namespace ironwood
