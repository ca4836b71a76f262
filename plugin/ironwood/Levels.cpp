#include "plugin/ironwood/Levels.h"

#include <algorithm>

namespace ironwood {

namespace {

// Every level keeps a hard stop well inside three seconds of a loaded
// machine; the depth-bound ones normally finish long before it. Each level
// sees two plies further than the one below; the small noise of the two
// lowest keeps their games from repeating.
constexpr TLevel Levels[] = {
    {1, 2, 150, 8, 2000, 2500, 2, false, false},
    {2, 4, 60, 10, 2000, 2500, 4, false, false},
    {3, 6, 0, 14, 2000, 2500, 6, false, false},
    {4, 8, 0, 18, 1000, 2500, 8, false, false},
    {5, 60, 0, 20, 1200, 2400, 10, true, true},
};

}  // namespace

const TLevel& LevelSettings(int level) {
    return Levels[std::clamp(level, LowestLevel, HighestLevel) - LowestLevel];
}

}  // namespace ironwood
