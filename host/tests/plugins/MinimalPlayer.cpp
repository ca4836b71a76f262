// Exports only the two required functions: plays the first legal square of
// the host's board as it stands at the call.

#include "host/tests/plugins/TestPlugin.h"

#include <cstring>

namespace {
std::uint8_t Own = 2;
const std::uint8_t* Host = nullptr;
}  // namespace

extern "C" {

void InitBoard(uint8_t colour, const uint8_t* board) {
    Own = colour;
    Host = board;
    LogCall("InitBoard %d", colour);
}

void ComputerMove(int32_t* row, int32_t* column) {
    TestBoard board;
    std::memcpy(board.Cells, Host, 64);
    int r, c;
    board.FirstLegal(Own, r, c);
    *row = r;
    *column = c;
    LogCall("ComputerMove %d %d", r, c);
}
}
