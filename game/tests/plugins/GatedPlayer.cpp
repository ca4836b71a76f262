// A test player that shows which thread calls it and can be held inside its
// move. It plays the first legal square of the game it follows, logs every
// call - and its own load and unload - with the calling thread's number, and
// with FLIPFIELD_TEST_GATE set its ComputerMove scribbles over the host's
// board and waits until the test releases it (TestWaitInside, TestRelease).

#include "game/tests/plugins/TestPlugin.h"
#include "game/tests/plugins/ThreadNumber.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

std::uint8_t Own = 2;
const std::uint8_t* Host = nullptr;
TestBoard Tracked;
std::atomic<bool> Inside{false}, Released{false};

unsigned long long Caller() { return static_cast<unsigned long long>(ThreadNumber()); }

// Long enough for any loaded machine, short enough that a broken test ends.
template <class Condition>
bool WaitFor(Condition condition) {
    for (int i = 0; i < 20000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return condition();
}

struct TLoadLog {
    TLoadLog() { LogCall("load @%llu", Caller()); }
    ~TLoadLog() { LogCall("unload @%llu", Caller()); }
} LoadLog;

}  // namespace

extern "C" {

void InitBoard(uint8_t colour, const uint8_t* board) {
    Own = colour;
    Host = board;
    LogCall("InitBoard %d @%llu", colour, Caller());
}

void StartGame(uint8_t sideToMove) {
    std::memcpy(Tracked.Cells, Host, 64);
    LogCall("StartGame %d @%llu", sideToMove, Caller());
}

void ComputerMove(int32_t* row, int32_t* column) {
    if (std::getenv("FLIPFIELD_TEST_GATE") && !Released) {
        // The board is the host's, lent for the call: a careless plug-in
        // may write to it, and the host must not show what it wrote.
        std::memset(const_cast<std::uint8_t*>(Host), 0, 64);
        Inside = true;
        WaitFor([] { return Released.load(); });
        Inside = false;
    }
    int r, c;
    if (Tracked.FirstLegal(Own, r, c))
        Tracked.Play(r, c, Own);
    *row = r;
    *column = c;
    LogCall("ComputerMove %d %d @%llu", r, c, Caller());
}

void OpponentMove(int32_t row, int32_t column) {
    Tracked.Play(row, column, Own == 1 ? 0 : 1);
    LogCall("OpponentMove %d %d @%llu", row, column, Caller());
}

void EndGame(void) { LogCall("EndGame @%llu", Caller()); }

// For the test, from its own thread: whether a held ComputerMove is inside,
// waiting until one is (false when none comes), and letting it go on.
FLIPFIELD_PLUGIN_API bool TestIsInside(void) { return Inside; }
FLIPFIELD_PLUGIN_API bool TestWaitInside(void) { return WaitFor([] { return Inside.load(); }); }
FLIPFIELD_PLUGIN_API void TestRelease(void) { Released = true; }
}
