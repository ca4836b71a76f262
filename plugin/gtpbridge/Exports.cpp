// The six exports of one GRhinoN library; GRHINO_LEVEL (1..5) is the
// engine's "-l" level. The engine is /usr/games/gtp-rhino, or the program
// FLIPFIELD_GTP_RHINO names, as read when the library is loaded. Nothing
// thrown may reach the host.
#define FLIPFIELD_BUILDING_PLUGIN
#include "plugin/FlipfieldPlugin.h"

#include "plugin/gtpbridge/GtpBridge.h"

#include <cstdlib>

#ifndef GRHINO_LEVEL
#error "GRHINO_LEVEL names the level this library plays"
#endif

namespace {

const char* EngineProgram() {
    const char* program = std::getenv("FLIPFIELD_GTP_RHINO");
    return program && *program ? program : "/usr/games/gtp-rhino";
}

struct TLoaded {
    gtpbridge::TGtpBridge Bridge{EngineProgram(), GRHINO_LEVEL};
};

TLoaded Loaded;

#define GRHINO_TEXT(x) #x
#define GRHINO_NUMBER(x) GRHINO_TEXT(x)
constexpr char Author[] = "GRhino " GRHINO_NUMBER(GRHINO_LEVEL) " (GTP)";
constexpr char Date[] = "17/12/2026";
constexpr char Version[] = "1.0";
constexpr std::int32_t Build = 1;

}  // namespace

extern "C" {

void FLIPFIELD_CALL GetLibraryInformation(int32_t* level, const char** author, const char** date,
                                          const char** version, int32_t* build) {
    if (level) *level = 2 * GRHINO_LEVEL;
    if (author) *author = Author;
    if (date) *date = Date;
    if (version) *version = Version;
    if (build) *build = Build;
}

void FLIPFIELD_CALL InitBoard(uint8_t colour, const uint8_t* board) {
    try {
        Loaded.Bridge.InitBoard(colour, board);
    } catch (...) {
    }
}

void FLIPFIELD_CALL StartGame(uint8_t sideToMove) {
    try {
        Loaded.Bridge.StartGame(sideToMove);
    } catch (...) {
    }
}

void FLIPFIELD_CALL ComputerMove(int32_t* row, int32_t* column) {
    std::int32_t r = -1, c = -1;
    try {
        Loaded.Bridge.ComputerMove(r, c);
    } catch (...) {
        r = c = -1;
    }
    if (row) *row = r;
    if (column) *column = c;
}

// The position is read from the host's board before every move.
void FLIPFIELD_CALL OpponentMove(int32_t, int32_t) {}

void FLIPFIELD_CALL EndGame(void) {
    try {
        Loaded.Bridge.EndGame();
    } catch (...) {
    }
}

}  // extern "C"
