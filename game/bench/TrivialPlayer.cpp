// The cheapest player there is: it answers at once, so that a benchmark of
// a call measures the way to the library and back, nothing else.
#define FLIPFIELD_BUILDING_PLUGIN
#include "plugin/FlipfieldPlugin.h"

extern "C" {

void FLIPFIELD_CALL InitBoard(uint8_t, const uint8_t*) {}

void FLIPFIELD_CALL ComputerMove(int32_t* row, int32_t* column) {
    *row = 2;
    *column = 4;
}
}
