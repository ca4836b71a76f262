#pragma once
// Games between two settings of the engine, with no host and no clock: a
// fixed depth for the midgame, the exact solver from a number of empties.
// Each opening (random plies from a seed) is played twice, colours swapped,
// so neither side gains from the openings' luck.

#include <cstdint>
#include <string>

namespace ironwood {
class TPatternWeights;
}

namespace ironwood::train {

struct TDuelSide {
    std::string Name;
    const TPatternWeights* Weights = nullptr;  // nullptr: the hand-set evaluation
    int Depth = 6;
    int ExactEmpties = 14;
};

struct TDuelResult {
    double Points = 0;  // the first side's: a win 1, a draw 1/2
    int Games = 0;
    long Discs = 0;     // the first side's summed final margins
    double Seconds[2] = {0, 0};
    long Moves[2] = {0, 0};
};

// Plays pairs openings of openingPlies random plies, twice each.
TDuelResult Duel(const TDuelSide& first, const TDuelSide& second, int pairs, int openingPlies, std::uint64_t seed);

}  // namespace ironwood::train
