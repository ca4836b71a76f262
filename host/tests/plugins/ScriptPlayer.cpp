// A complete test player: follows the game on its own board, plays the first
// legal square, logs every call, and logs MISMATCH when the host's board is
// not the position it was told of.

#include "host/tests/plugins/TestPlugin.h"

#include <cstring>

namespace {
std::uint8_t Own = 2;
const std::uint8_t* Host = nullptr;
TestBoard Tracked;

void CheckHost() {
    if (!Host || std::memcmp(Host, Tracked.Cells, 64) != 0)
        LogCall("MISMATCH");
}
}  // namespace

extern "C" {

void GetLibraryInformation(int32_t* level, const char** author, const char** date, const char** version,
                           int32_t* build) {
    *level = 1;
    *author = "Script";
    *date = "01/01/2024";
    *version = "0.1";
    *build = 1;
}

void InitBoard(uint8_t colour, const uint8_t* board) {
    Own = colour;
    Host = board;
    LogCall("InitBoard %d", colour);
}

void StartGame(uint8_t sideToMove) {
    std::memcpy(Tracked.Cells, Host, 64);
    LogCall("StartGame %d", sideToMove);
}

void ComputerMove(int32_t* row, int32_t* column) {
    CheckHost();
    int r, c;
    if (Tracked.FirstLegal(Own, r, c))
        Tracked.Play(r, c, Own);
    *row = r;
    *column = c;
    LogCall("ComputerMove %d %d", r, c);
}

void OpponentMove(int32_t row, int32_t column) {
    CheckHost();  // told before the host's board changes
    Tracked.Play(row, column, Own == 1 ? 0 : 1);
    LogCall("OpponentMove %d %d", row, column);
}

void EndGame(void) { LogCall("EndGame"); }
}
