#pragma once
// The last empties of the exact search: no table and no sorting but by
// parity (odd quadrants first), the last four empties unrolled and the very
// last move counted off its lines.

#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/EndgameCounter.h"

#include <cstdint>

namespace ironwood {

// From this many empties down the search runs without the table and without
// sorting moves: the bookkeeping would cost more than it saves.
constexpr int ShallowEmpties = 6;

// The final difference when the game stops here: empties go to the winner.
inline int FinalMargin(std::uint64_t own, std::uint64_t opp) {
    const int mine = PopCount(own), theirs = PopCount(opp), empties = 64 - mine - theirs;
    return mine > theirs ? mine - theirs + empties : mine < theirs ? mine - theirs - empties : 0;
}

// The final difference of (own, opp) with perfect play, own to move and at
// most ShallowEmpties empties, fail-soft within (alpha, beta); passed: the
// side before passed, so a second pass ends the game. Counts its nodes in
// count and returns 0 once it saw the stop flag.
int SolveShallow(TEndgameCounter& count, std::uint64_t own, std::uint64_t opp, int alpha, int beta, bool passed);

}  // namespace ironwood
