#pragma once
// What the endgame solver reads off whole lines of the board: the flips of
// the very last move, and discs that can no longer be turned.

#include "plugin/ironwood/Bitboard.h"

#include <array>

namespace ironwood {

// On a board full but for one square, the discs a move there turns over:
// along each line, up to the first disc of the mover's, if there is one.
// LastFlips[p][line] counts both ways from position p of an 8-square line
// whose set bits are the mover's discs (everything else the opponent's or off
// the board).
struct TLastFlips {
    std::array<std::array<std::uint8_t, 256>, 8> Count{};
};

constexpr TLastFlips MakeLastFlips() {
    TLastFlips t;
    for (int p = 0; p < 8; ++p)
        for (int line = 0; line < 256; ++line) {
            int n = 0;
            for (int step : {-1, 1}) {
                int k = p + step;
                while (k >= 0 && k < 8 && !(line >> k & 1))
                    k += step;
                if (k >= 0 && k < 8)
                    n += (k - p) * step - 1;
            }
            t.Count[std::size_t(p)][std::size_t(line)] = std::uint8_t(n);
        }
    return t;
}

constexpr TLastFlips LastFlips = MakeLastFlips();

struct TLines {
    // The 8 rows, 8 columns, and the 15 diagonals of each kind.
    std::array<std::uint64_t, 8> Rows{}, Columns{};
    std::array<std::uint64_t, 15> Rising{}, Falling{};
};

constexpr TLines MakeLines() {
    TLines lines;
    for (int square = 0; square < 64; ++square) {
        const int row = square / 8, column = square % 8;
        lines.Rows[std::size_t(row)] |= SquareBit(square);
        lines.Columns[std::size_t(column)] |= SquareBit(square);
        lines.Rising[std::size_t(column - row + 7)] |= SquareBit(square);
        lines.Falling[std::size_t(column + row)] |= SquareBit(square);
    }
    return lines;
}

constexpr TLines Lines = MakeLines();

inline int CountLastFlips(std::uint64_t own, int square) {
    const int row = square >> 3, column = square & 7;
    // A diagonal has one square per column: folding its rows onto one byte
    // keeps each disc at its column.
    constexpr std::uint64_t Fold = 0x0101010101010101ULL;
    const std::uint64_t rowLine = (own >> (8 * row)) & 0xFF;
    const std::uint64_t columnLine = (((own >> column) & 0x0101010101010101ULL) * 0x0102040810204080ULL) >> 56;
    const std::uint64_t rising = ((own & Lines.Rising[std::size_t(column - row + 7)]) * Fold) >> 56;
    const std::uint64_t falling = ((own & Lines.Falling[std::size_t(column + row)]) * Fold) >> 56;
    return LastFlips.Count[std::size_t(column)][rowLine] + LastFlips.Count[std::size_t(row)][columnLine] +
           LastFlips.Count[std::size_t(column)][rising] + LastFlips.Count[std::size_t(column)][falling];
}

// Discs of set that can never be turned over, found from the rim inward: a
// disc is safe along a line when the line is full, or when one neighbour on
// it is off the board or itself safe. A subset of the truly stable discs.
inline std::uint64_t StableDiscs(std::uint64_t set, std::uint64_t taken) {
    constexpr std::uint64_t ColumnA = 0x0101010101010101ULL, ColumnH = 0x8080808080808080ULL;
    constexpr std::uint64_t Row1 = 0xFFULL, Row8 = 0xFF00000000000000ULL;
    std::uint64_t rows = 0, columns = 0, diagonals9 = 0, diagonals7 = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        rows |= (taken & Lines.Rows[i]) == Lines.Rows[i] ? Lines.Rows[i] : 0;
        columns |= (taken & Lines.Columns[i]) == Lines.Columns[i] ? Lines.Columns[i] : 0;
    }
    for (std::size_t i = 0; i < 15; ++i) {
        diagonals9 |= (taken & Lines.Rising[i]) == Lines.Rising[i] ? Lines.Rising[i] : 0;
        diagonals7 |= (taken & Lines.Falling[i]) == Lines.Falling[i] ? Lines.Falling[i] : 0;
    }
    const std::uint64_t rim = Edges;
    const std::uint64_t notA = ~ColumnA, notH = ~ColumnH;
    std::uint64_t stable = 0;
    for (;;) {
        const std::uint64_t horizontal = rows | ColumnA | ColumnH | ((stable << 1) & notA) | ((stable >> 1) & notH);
        const std::uint64_t vertical = columns | Row1 | Row8 | (stable << 8) | (stable >> 8);
        const std::uint64_t d9 = diagonals9 | rim | ((stable << 9) & notA) | ((stable >> 9) & notH);
        const std::uint64_t d7 = diagonals7 | rim | ((stable << 7) & notH) | ((stable >> 7) & notA);
        const std::uint64_t next = set & horizontal & vertical & d9 & d7;
        if (next == stable)
            return stable;
        stable = next;
    }
}

}  // namespace ironwood
