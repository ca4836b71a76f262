#pragma once
// Leaf counts of the game tree, the check of the move generator. A pass is a
// ply of its own, and a finished game stays one leaf at every depth below it:
// the convention of the published counts (212,258,800 at depth 11).

#include <cstdint>

namespace ironwood {

// The instructions the count may use beyond the x86-64 baseline the
// libraries are built for: popcnt (in nearly every x86-64 since about 2008),
// and with it AVX, whose three-operand forms save the register copies of
// the vector code. Elsewhere all three are the same code.
enum class TInstructions { Baseline, Popcnt, PopcntAvx };

// Whether this processor (and system) runs them.
bool HasInstructions(TInstructions instructions);

// The positions depth plies below (own, opp), own to move: with the most the
// processor has, or with the instructions asked for (only those it has).
std::uint64_t Perft(std::uint64_t own, std::uint64_t opp, int depth);
std::uint64_t Perft(std::uint64_t own, std::uint64_t opp, int depth, TInstructions instructions);

}  // namespace ironwood
