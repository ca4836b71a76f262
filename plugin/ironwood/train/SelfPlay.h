#pragma once
// Games that make training positions. Each game opens with a few random
// plies, is played on by a shallow search with an occasional random move
// (so the positions cover more than one style), and is solved exactly from
// SolveEmpties on: every position from there along the perfect line gets
// its exact score, and every earlier one the exact outcome reached from it.

#include "plugin/ironwood/train/TrainingData.h"

#include <cstdint>
#include <vector>

namespace ironwood {
class TEndgameSolver;
class TSearch;
}

namespace ironwood::train {

struct TSelfPlaySettings {
    int MinRandomPlies = 4, MaxRandomPlies = 12;
    int Depth = 4;                // plies of the search between the opening and the solver
    int RandomMovePercent = 5;    // chance of a random move instead of the search's
    int SolveEmpties = 18;
};

// Plays one game numbered game with random from seed and appends its
// positions.
void PlaySelfPlayGame(TSearch& search, TEndgameSolver& solver, const TSelfPlaySettings& settings,
                      std::uint64_t seed, std::uint32_t game, std::vector<TTrainingPosition>& positions);

}  // namespace ironwood::train
