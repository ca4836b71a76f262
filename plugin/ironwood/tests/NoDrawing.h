#pragma once
// A move observer for the game core's rules when the tests play moves with
// no window to draw them.

#include "game/Rules.h"

namespace ironwood::test {

class TNoDrawing : public TMoveObserver {
public:
    void DrawDisc(int, int) override {}
    void MovePause() override {}
};

}  // namespace ironwood::test
