// TreescanScaled: the Treescan engine behind the six exports, as Alg has
// it, with its waits (3 s of thinking, then polls of 1 s) multiplied by
// TREESCAN_TIME_SCALE, so that ironwood-match can play a hundred games
// against it in reasonable time. Only for measuring; Alg itself is
// untouched.
#define FLIPFIELD_BUILDING_PLUGIN
#include "plugin/FlipfieldPlugin.h"

#include "plugin/treescan/Treescan.h"

#include <cstdlib>
#include <ctime>

namespace {

treescan::Waits ScaledWaits() {
    const char* text = std::getenv("TREESCAN_TIME_SCALE");
    double scale = text ? std::atof(text) : 1.0;
    if (!(scale > 0.0 && scale <= 1.0))
        scale = 1.0;
    return {int(treescan::ProductWaits.Think * scale), int(treescan::ProductWaits.Depth * scale),
            treescan::ProductWaits.Pause};
}

struct TLoaded {
    treescan::TTreescan Engine{ScaledWaits(), treescan::MemoryBudgetFrom(std::getenv("TREESCAN_MEMORY_MB")),
                               static_cast<std::uint32_t>(std::time(nullptr))};
};

TLoaded Loaded;

}  // namespace

extern "C" {

void FLIPFIELD_CALL GetLibraryInformation(int32_t* level, const char** author, const char** date,
                                          const char** version, int32_t* build) {
    if (level) *level = 6;
    if (author) *author = "Vestrin";
    if (date) *date = "27/08/2002";
    if (version) *version = "1.1.2";
    if (build) *build = 277;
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
