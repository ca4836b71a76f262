// Binds normally and throws out of ComputerMove.

#include "host/tests/plugins/TestPlugin.h"

#include <stdexcept>

extern "C" {

void InitBoard(uint8_t colour, const uint8_t*) { LogCall("InitBoard %d", colour); }

void ComputerMove(int32_t* row, int32_t* column) {
    *row = 0;
    *column = 0;
    LogCall("ComputerMove");
    // Both coordinates are set before the throw, so the call ends by the exception and never by an
    // unset answer.
    throw std::runtime_error("test player failed");
}

void EndGame(void) { LogCall("EndGame"); }
}
