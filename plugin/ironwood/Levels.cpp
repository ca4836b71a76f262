#include "plugin/ironwood/Levels.h"

#include <algorithm>

namespace ironwood {

namespace {

// Every level keeps a hard stop well inside three seconds of a loaded
// machine; the depth-bound ones normally finish long before it.
constexpr TLevel Levels[] = {
    {1, 1, 600, 0, 2000, 2500, 2},
    {2, 2, 250, 6, 2000, 2500, 4},
    {3, 4, 80, 10, 2000, 2500, 6},
    {4, 6, 0, 14, 1000, 2500, 8},
    {5, 60, 0, 20, 1200, 2400, 10},
};

}  // namespace

const TLevel& LevelSettings(int level) {
    return Levels[std::clamp(level, LowestLevel, HighestLevel) - LowestLevel];
}

}  // namespace ironwood
