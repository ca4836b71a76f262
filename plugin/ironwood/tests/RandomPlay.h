#pragma once
// Positions for the tests: random games from the start, stopped early, and
// the board's symmetries.

#include "plugin/ironwood/Bitboard.h"

#include <random>
#include <utility>

namespace ironwood::test {

struct TRandomPosition {
    std::uint64_t Own = StartOwn, Opp = StartOpp;
    bool FirstMoverToMove = true;  // Own are the first mover's discs
};

// Plays random moves (passing when it must) until at most empties squares are
// left or the game is over.
inline TRandomPosition RandomPosition(std::mt19937_64& random, int empties) {
    TRandomPosition p;
    while (64 - PopCount(p.Own | p.Opp) > empties) {
        std::uint64_t moves = LegalMoves(p.Own, p.Opp);
        if (!moves && !LegalMoves(p.Opp, p.Own))
            break;
        if (moves) {
            for (int skip = int(random() % std::uint64_t(PopCount(moves))); skip > 0; --skip)
                moves = WithoutFirst(moves);
            const int square = FirstSquare(moves);
            const std::uint64_t flips = Flips(p.Own, p.Opp, square);
            p.Own |= flips | SquareBit(square);
            p.Opp &= ~flips;
        }
        std::swap(p.Own, p.Opp);
        p.FirstMoverToMove = !p.FirstMoverToMove;
    }
    return p;
}

// The set seen through symmetry s of the board: bit 0 mirrors the columns,
// bit 1 the rows, bit 2 swaps rows and columns (after the mirrors).
inline std::uint64_t Transform(std::uint64_t set, int symmetry) {
    std::uint64_t result = 0;
    for (; set; set = WithoutFirst(set)) {
        int row = FirstSquare(set) / 8, column = FirstSquare(set) % 8;
        if (symmetry & 1)
            column = 7 - column;
        if (symmetry & 2)
            row = 7 - row;
        if (symmetry & 4)
            std::swap(row, column);
        result |= SquareBit(row * 8 + column);
    }
    return result;
}

}  // namespace ironwood::test
