// Answers the square in FLIPFIELD_TEST_ANSWER ("row column"): -1 or off-board
// values that the host must not play; "none" writes nothing at all.

#include "host/tests/plugins/TestPlugin.h"

extern "C" {

void InitBoard(uint8_t colour, const uint8_t*) { LogCall("InitBoard %d", colour); }

void ComputerMove(int32_t* row, int32_t* column) {
    int r = -1, c = -1;
    const char* answer = std::getenv("FLIPFIELD_TEST_ANSWER");
    if (answer && std::sscanf(answer, "%d %d", &r, &c) != 2) {
        LogCall("ComputerMove none");
        return;
    }
    *row = r;
    *column = c;
    LogCall("ComputerMove %d %d", r, c);
}

void EndGame(void) { LogCall("EndGame"); }
}
