#pragma once
// The five playing levels. Lower levels look fewer moves ahead and solve
// fewer of the last moves exactly (the two lowest blur their judgement a
// little, so their games vary); the top level thinks for a time budget, on
// every core, and plays the endgame exactly.

#include <cstdint>

namespace ironwood {

constexpr int LowestLevel = 1, HighestLevel = 5;

struct TLevel {
    int Number;
    int MaxDepth;      // plies of the midgame search
    int Noise;         // each root move's score gets a uniform error within +-Noise; 0 searches cleanly
    int SolveEmpties;  // the exact solver takes over from this many empty squares
    int TargetMs;      // no new iteration of the search starts after half of it
    int HardMs;        // the search is stopped then, counted from the call
    std::int32_t ScaleLevel;  // the self-description's level, on a scale topped by 10
    // The midgame search on every thread the engine may use; otherwise on
    // one, so that a fixed depth plays the same moves on any machine.
    bool AllThreads;
    // The midgame search cuts selectively (ProbCut.h): it sees deeper in
    // its time. Never for a fixed depth, whose moves it would change.
    bool ProbCut;
};

// The settings of a level; numbers outside 1..5 give the nearest level.
const TLevel& LevelSettings(int level);

}  // namespace ironwood
