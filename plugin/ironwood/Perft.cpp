#include "plugin/ironwood/Perft.h"

#include "plugin/ironwood/Bitboard.h"

namespace ironwood {

namespace {

// passed: the last ply was a pass, so a second one ends the game.
std::uint64_t Count(std::uint64_t own, std::uint64_t opp, int depth, bool passed) {
    if (depth == 0)
        return 1;
    std::uint64_t moves = LegalMoves(own, opp);
    if (!moves)
        return passed ? 0 : Count(opp, own, depth - 1, true);
    // The last ply is counted, not played.
    if (depth == 1)
        return std::uint64_t(PopCount(moves));
    std::uint64_t leaves = 0;
    for (; moves; moves = WithoutFirst(moves)) {
        const int square = FirstSquare(moves);
        const std::uint64_t flips = Flips(own, opp, square);
        leaves += Count(opp ^ flips, own | flips | SquareBit(square), depth - 1, false);
    }
    return leaves;
}

}  // namespace

std::uint64_t Perft(std::uint64_t own, std::uint64_t opp, int depth) { return Count(own, opp, depth, false); }

}  // namespace ironwood
