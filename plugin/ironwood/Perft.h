#pragma once
// Leaf counts of the game tree, the check of the move generator: a pass is a
// ply of its own, and a position where neither side can move has no children.

#include <cstdint>

namespace ironwood {

// The positions depth plies below (own, opp), own to move.
std::uint64_t Perft(std::uint64_t own, std::uint64_t opp, int depth);

}  // namespace ironwood
