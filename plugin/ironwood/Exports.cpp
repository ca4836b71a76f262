// The six exports of one Ironwood library; IRONWOOD_LEVEL (1..5) says which.
// One engine per loaded copy, made when the library is loaded: it seeds the
// noise of the lower levels from the calendar time and reads the memory
// budget from IRONWOOD_HASH_MB and the time factor from IRONWOOD_TIME_SCALE.
// Nothing thrown may reach the host.
#define FLIPFIELD_BUILDING_PLUGIN
#include "plugin/FlipfieldPlugin.h"

#include "plugin/ironwood/Ironwood.h"

#include <cstdlib>
#include <ctime>

#ifndef IRONWOOD_LEVEL
#error "IRONWOOD_LEVEL names the level this library plays"
#endif

namespace {

using ironwood::TIronwood;

struct TLoaded {
    TIronwood Engine{IRONWOOD_LEVEL, ironwood::HashBudgetFrom(std::getenv("IRONWOOD_HASH_MB")),
                     ironwood::TimeScaleFrom(std::getenv("IRONWOOD_TIME_SCALE")),
                     static_cast<std::uint32_t>(std::time(nullptr))};
};

TLoaded Loaded;

#define IRONWOOD_TEXT(x) #x
#define IRONWOOD_NUMBER(x) IRONWOOD_TEXT(x)
// "Ironwood, уровень N" in Windows-1251.
constexpr char Author[] = "Ironwood, \xF3\xF0\xEE\xE2\xE5\xED\xFC " IRONWOOD_NUMBER(IRONWOOD_LEVEL);
constexpr char Date[] = "16/12/2026";
constexpr char Version[] = "1.0";
constexpr std::int32_t Build = 1;

}  // namespace

extern "C" {

void FLIPFIELD_CALL GetLibraryInformation(int32_t* level, const char** author, const char** date,
                                          const char** version, int32_t* build) {
    if (level) *level = ironwood::LevelSettings(IRONWOOD_LEVEL).ScaleLevel;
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
