// The six exports of the Treescan library. One engine per loaded copy of
// the library, made when the library is loaded: that seeds the move choice
// from the calendar time and reads the memory budget from
// TREESCAN_MEMORY_MB and the scale of its waits from TREESCAN_TIME_SCALE.
// Nothing thrown may reach the host.
#define FLIPFIELD_BUILDING_PLUGIN
#include "plugin/FlipfieldPlugin.h"

#include "plugin/treescan/Treescan.h"

#include <cstdlib>
#include <ctime>

namespace {

using treescan::TTreescan;

struct TLoaded {
    TTreescan Engine{treescan::ScaledWaits(treescan::ProductWaits, std::getenv("TREESCAN_TIME_SCALE")),
                     treescan::MemoryBudgetFrom(std::getenv("TREESCAN_MEMORY_MB")),
                     static_cast<std::uint32_t>(std::time(nullptr))};
};

TLoaded Loaded;

constexpr std::int32_t Level = 6, Build = 277;
constexpr char Author[] = "Vestrin";  // Windows-1251, plain ASCII here
constexpr char Date[] = "27/08/2002";
constexpr char Version[] = "1.1.2";

}  // namespace

extern "C" {

void FLIPFIELD_CALL GetLibraryInformation(int32_t* level, const char** author, const char** date,
                                          const char** version, int32_t* build) {
    if (level) *level = Level;
    if (author) *author = Author;
    if (date) *date = Date;
    if (version) *version = Version;
    if (build) *build = Build;
}

void FLIPFIELD_CALL InitBoard(uint8_t colour, const uint8_t* board) {
    try {
        Loaded.Engine.InitBoard(colour, board);
    } catch (...) {
    }
}

void FLIPFIELD_CALL StartGame(uint8_t sideToMove) {
    try {
        Loaded.Engine.StartGame(sideToMove);
    } catch (...) {
    }
}

void FLIPFIELD_CALL ComputerMove(int32_t* row, int32_t* column) {
    std::int32_t r = -1, c = -1;
    try {
        Loaded.Engine.ComputerMove(r, c);
    } catch (...) {
        r = c = -1;
    }
    if (row) *row = r;
    if (column) *column = c;
}

void FLIPFIELD_CALL OpponentMove(int32_t row, int32_t column) {
    try {
        Loaded.Engine.OpponentMove(row, column);
    } catch (...) {
    }
}

void FLIPFIELD_CALL EndGame(void) {
    try {
        Loaded.Engine.EndGame();
    } catch (...) {
    }
}

}  // extern "C"
