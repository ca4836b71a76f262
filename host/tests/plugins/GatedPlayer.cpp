// A test player that shows which process and thread call it and can be held
// inside its move. It plays the first legal square of the game it follows,
// logs every call - and its own load and unload - with the calling process's
// and thread's numbers ("@pid.thread"), and with FLIPFIELD_TEST_GATE naming
// a folder its first ComputerMove scribbles over the host's board, writes
// the file "inside" there and waits until the test writes "release".

#include "host/tests/plugins/TestPlugin.h"
#include "host/tests/plugins/ThreadNumber.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

std::uint8_t Own = 2;
const std::uint8_t* Host = nullptr;
TestBoard Tracked;
bool Released = false;

std::string Caller() { return std::to_string(ProcessNumber()) + "." + std::to_string(ThreadNumber()); }

// Long enough for any loaded machine, short enough that a broken test ends.
template <class Condition>
bool WaitFor(Condition condition) {
    for (int i = 0; i < 20000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return condition();
}

struct TLoadLog {
    TLoadLog() { LogCall("load @%s", Caller().c_str()); }
    ~TLoadLog() { LogCall("unload @%s", Caller().c_str()); }
} LoadLog;

}  // namespace

extern "C" {

void InitBoard(uint8_t colour, const uint8_t* board) {
    Own = colour;
    Host = board;
    LogCall("InitBoard %d @%s", colour, Caller().c_str());
}

void StartGame(uint8_t sideToMove) {
    std::memcpy(Tracked.Cells, Host, 64);
    LogCall("StartGame %d @%s", sideToMove, Caller().c_str());
}

void ComputerMove(int32_t* row, int32_t* column) {
    if (const char* gate = std::getenv("FLIPFIELD_TEST_GATE"); gate && !Released) {
        // The board is the host's, lent for the call: a careless plug-in
        // may write to it, and the host must not show what it wrote.
        std::memset(const_cast<std::uint8_t*>(Host), 0, 64);
        const std::filesystem::path folder(gate);
        std::ofstream(folder / "inside") << "inside\n";
        WaitFor([&] { return std::filesystem::exists(folder / "release"); });
        std::filesystem::remove(folder / "inside");
        Released = true;
    }
    int r, c;
    if (Tracked.FirstLegal(Own, r, c))
        Tracked.Play(r, c, Own);
    *row = r;
    *column = c;
    LogCall("ComputerMove %d %d @%s", r, c, Caller().c_str());
}

void OpponentMove(int32_t row, int32_t column) {
    Tracked.Play(row, column, Own == 1 ? 0 : 1);
    LogCall("OpponentMove %d %d @%s", row, column, Caller().c_str());
}

void EndGame(void) { LogCall("EndGame @%s", Caller().c_str()); }
}
