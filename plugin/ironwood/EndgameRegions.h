#pragma once
// The quadrants of the board as the endgame solver's parity regions: filling
// a region with an odd number of empties first tends to leave the opponent
// the last move in it.

#include "plugin/ironwood/Bitboard.h"

namespace ironwood {

// The four quadrants, numbered as QuadrantOf numbers their squares.
constexpr std::uint64_t Quadrants[4] = {0x000000000F0F0F0FULL, 0x00000000F0F0F0F0ULL, 0x0F0F0F0F00000000ULL,
                                        0xF0F0F0F000000000ULL};

// The quadrants that hold an odd number of the empty squares.
inline std::uint64_t OddRegions(std::uint64_t empty) {
    std::uint64_t odd = 0;
    for (std::uint64_t quadrant : Quadrants)
        if (PopCount(empty & quadrant) & 1)
            odd |= quadrant;
    return odd;
}

// The index in Quadrants of the quadrant that holds square.
inline unsigned QuadrantOf(int square) { return unsigned(square >> 5 & 1) << 1 | unsigned(square >> 2 & 1); }

// squares reordered into out, those in the quadrants whose bit is set in
// parity (the odd ones) first, each group in its old order.
inline void OrderByParity(const int* squares, int n, unsigned parity, int* out) {
    int k = 0;
    for (int i = 0; i < n; ++i)
        if (parity >> QuadrantOf(squares[i]) & 1)
            out[k++] = squares[i];
    for (int i = 0; i < n; ++i)
        if (!(parity >> QuadrantOf(squares[i]) & 1))
            out[k++] = squares[i];
}

}  // namespace ironwood
