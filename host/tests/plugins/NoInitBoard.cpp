// Lacks InitBoard, so binding fails; its EndGame must still be called.

#include "host/tests/plugins/TestPlugin.h"

extern "C" {

void ComputerMove(int32_t* row, int32_t* column) {
    *row = *column = -1;
    LogCall("ComputerMove");
}

void EndGame(void) { LogCall("EndGame"); }
}
