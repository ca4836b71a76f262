#pragma once
// Leaf counts of the game tree, the check of the move generator. A pass is a
// ply of its own, and a finished game stays one leaf at every depth below it:
// the convention of the published counts (212,258,800 at depth 11).

#include <cstdint>

namespace ironwood {

// The positions depth plies below (own, opp), own to move.
std::uint64_t Perft(std::uint64_t own, std::uint64_t opp, int depth);

}  // namespace ironwood
