// The price of a ComputerMove round trip to a player that answers at once:
// a direct call, a call through the player's thread in the program's own
// process (as the game made it before players had processes of their own),
// the request and reply to the player's process alone, and the whole of
// TComp::ComputerMove now (its player thread, the shared board kept, the
// process).

#include "game/Player.h"
#include "host/PlayerProcess.h"
#include "platform/SharedLibrary.h"
#include "plugin/FlipfieldPlugin.h"

#include <benchmark/benchmark.h>

namespace {

void DirectCall(benchmark::State& state) {
    const TSharedLibrary library(TRIVIAL_PLAYER_PATH);
    const auto move = library.Find<ComputerMoveProc>(FLIPFIELD_COMPUTER_MOVE);
    std::int32_t row = -1, column = -1;
    for (auto _ : state) {
        move(&row, &column);
        benchmark::DoNotOptimize(row);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DirectCall);

// The way the game called a library before it had a process of its own:
// handed to the player's thread, called there, waited for.
void PlayerThreadCall(benchmark::State& state) {
    const TSharedLibrary library(TRIVIAL_PLAYER_PATH);
    const auto move = library.Find<ComputerMoveProc>(FLIPFIELD_COMPUTER_MOVE);
    TPlayerThread thread;
    TCallWaiter blocking;
    std::int32_t row = -1, column = -1;
    for (auto _ : state) {
        thread.Run([&] { move(&row, &column); }, blocking);
        benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(PlayerThreadCall);

void ProcessRoundTrip(benchmark::State& state) {
    TPlayerProcess process;
    if (process.Load(TRIVIAL_PLAYER_PATH) != TLoadOutcome::Loaded) {
        state.SkipWithError("flipfield-player did not load the trivial player");
        return;
    }
    TPlayerReply reply{};
    for (auto _ : state)
        benchmark::DoNotOptimize(process.Call(TLibraryCall::ComputerMove, 0, 0, reply));
}
BENCHMARK(ProcessRoundTrip);

void TCompComputerMove(benchmark::State& state) {
    Board board = StartPosition();
    TComp computer(White, TRIVIAL_PLAYER_PATH, &board, White);
    if (!computer.IsBound()) {
        state.SkipWithError("the trivial player did not bind");
        return;
    }
    for (auto _ : state) {
        std::int32_t row = -1, column = -1;
        benchmark::DoNotOptimize(computer.ComputerMove(row, column));
    }
}
BENCHMARK(TCompComputerMove);

}  // namespace
