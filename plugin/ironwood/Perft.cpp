#include "plugin/ironwood/Perft.h"

#include "plugin/ironwood/Bitboard.h"

namespace ironwood {

std::uint64_t Perft(std::uint64_t own, std::uint64_t opp, int depth) {
    if (depth == 0)
        return 1;
    std::uint64_t moves = LegalMoves(own, opp);
    if (!moves) {
        // A pass, or a finished game, which stays a single leaf.
        if (depth == 1 || !LegalMoves(opp, own))
            return 1;
        return Perft(opp, own, depth - 1);
    }
    // The last ply is counted, not played.
    if (depth == 1)
        return std::uint64_t(PopCount(moves));
    std::uint64_t leaves = 0;
    if (depth == 2) {
        for (; moves; moves = WithoutFirst(moves)) {
            const int square = FirstSquare(moves);
            const std::uint64_t flips = Flips(own, opp, square);
            const std::uint64_t replies = LegalMoves(opp ^ flips, own | flips | SquareBit(square));
            // No reply: one leaf, the pass or the finished game.
            leaves += replies ? std::uint64_t(PopCount(replies)) : 1;
        }
        return leaves;
    }
    for (; moves; moves = WithoutFirst(moves)) {
        const int square = FirstSquare(moves);
        const std::uint64_t flips = Flips(own, opp, square);
        leaves += Perft(opp ^ flips, own | flips | SquareBit(square), depth - 1);
    }
    return leaves;
}

}  // namespace ironwood
