#pragma once
// Leaf counts of the game tree, the check of the move generator. A pass is a
// ply of its own, and a finished game stays one leaf at every depth below it:
// the convention of the published counts (212,258,800 at depth 11).

#include <cstdint>

namespace ironwood {

// How the last ply's moves are counted: the portable bit count, or the
// processor's own instruction (x86-64 has it since about 2008, but not in
// the baseline the libraries are built for; elsewhere both are the same).
enum class TBitCount { Portable, Hardware };

// Whether TBitCount::Hardware runs on this processor.
bool HasHardwareBitCount();

// The positions depth plies below (own, opp), own to move: with the
// fastest count the processor has, or with the one asked for (Hardware only
// where HasHardwareBitCount()).
std::uint64_t Perft(std::uint64_t own, std::uint64_t opp, int depth);
std::uint64_t Perft(std::uint64_t own, std::uint64_t opp, int depth, TBitCount count);

}  // namespace ironwood
