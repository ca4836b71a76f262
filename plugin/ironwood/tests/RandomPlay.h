#pragma once
// Positions for the tests: random games from the start, stopped early.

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

}  // namespace ironwood::test
