#pragma once
// Treescan, the computer player: one game at a time, a background thread
// that deepens the game tree from InitBoard/StartGame to EndGame, and the
// host's calls, which bring that thread to its pause point, hold it while
// they read and cut the tree, and release it.
//
// Handshake (the order of the steps matters):
//   host:   HostBusy = 1, PauseRequest = 1; polls until PauseRequest = 0 or
//           SearchDone; works on the tree; HostBusy = 0 (releases).
//   thread: at a pause point unwinds its walk, PauseRequest = 0, then
//           blocks until HostBusy = 0 or the next request. Every walk
//           starts with a pause point, so a request made after a release,
//           before the thread ran again, is met with the tree as the host
//           left it, the root's children possibly not built yet: the host
//           builds what it needs itself rather than wait for depth.
// A thread whose next expansion finds no room in the memory budget parks:
// it unwinds like a pause and blocks until the next pause request (after
// which the host has usually cut the tree) or a stop. The host's waits for
// depth treat a parked thread like a finished one. When more than half the
// budget is free at that moment, the room is lost in chunks that still hold
// a few live nodes, and the thread rebuilds the tree from an empty pool
// first. The host's cuts only stack what they cut off; the thread frees it
// before it walks on, in slices with a pause point between them.
//
// The class has no global state; the waits and the budget are parameters,
// so tests run engines side by side with zero waits.

#include "plugin/treescan/GameTree.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <thread>

namespace treescan {

// Milliseconds; 0 polls without sleeping.
struct Waits {
    int Think;  // ComputerMove's first sleep
    int Depth;  // ComputerMove's polls for three plies of look-ahead
    int Pause;  // polls for the thread's pause
};
inline constexpr Waits ProductWaits{3000, 1000, 1};

constexpr std::size_t MiB = std::size_t{1} << 20;
constexpr std::size_t DefaultMemoryBudget = 512 * MiB;
constexpr std::size_t MinMemoryBudgetMiB = 2;     // one pool chunk
constexpr std::size_t MaxMemoryBudgetMiB = 4095;  // node references are 32 bits

// The waits scaled by TREESCAN_TIME_SCALE, a decimal factor above 0 and at
// most 1000 ("0.1" thinks a tenth of the time); anything else leaves them as
// they are. A wait that was not 0 stays at least 1 ms, so a poll still sleeps.
Waits ScaledWaits(Waits waits, const char* scale);

// The budget named by TREESCAN_MEMORY_MB: whole MiB from 2 to 4095;
// anything else gives the default.
std::size_t MemoryBudgetFrom(const char* text);

class TTreescan {
public:
    TTreescan(Waits waits, std::size_t memoryBudget, std::uint32_t seed);
    ~TTreescan();
    TTreescan(const TTreescan&) = delete;
    TTreescan& operator=(const TTreescan&) = delete;

    void InitBoard(std::uint8_t colour, const std::uint8_t* board);
    void StartGame(std::uint8_t sideToMove);
    void ComputerMove(std::int32_t& row, std::int32_t& column);
    void OpponentMove(std::int32_t row, std::int32_t column);
    void EndGame();

    // Runs inspect(const TGameTree&) with the search thread held.
    template <typename F>
    void Inspect(F&& inspect) {
        if (Playing) {
            PauseSearch();
            inspect(static_cast<const TGameTree&>(Tree));
            ResumeSearch();
        } else {
            inspect(static_cast<const TGameTree&>(Tree));
        }
    }
    bool SearchDone() const { return SearchFinished.load() != 0; }
    bool Parked() const { return SearchParked.load() != 0; }
    bool PauseRequested() const { return PauseRequest.load() != 0; }
    // For tests: called by the search thread at each pause point, before it
    // reads the request, so that a test can hold it at a chosen one. Set
    // before StartGame.
    void OnPausePoint(std::function<void(const TGameTree&)> hook) { PausePoint = std::move(hook); }
    std::int32_t DepthAhead() const { return Tree.DepthBound - Tree.RootPly; }

private:
    void SearchThreadMain();
    void Hold();
    void StartSearch();
    void RequestPause();
    void AwaitPause();
    void PauseSearch();
    void ResumeSearch();
    void Notify();
    bool Finished() const { return SearchDone() || Parked(); }
    // Whether the root is the host's position with side to move.
    bool RootMatchesHost(Colour side) const;
    void Sleep(int milliseconds) const;

    const Waits Wait;
    TGameTree Tree;
    Colour OwnColour = White;
    const std::uint8_t* HostBoard = nullptr;
    bool Playing = false;
    Position RootBoard;  // the root position, kept by the host's thread
    std::mt19937 Random;

    std::atomic<std::uint8_t> PauseRequest{0}, HostBusy{0}, StopRequest{0}, SearchFinished{0}, SearchParked{0};
    std::mutex WakeMutex;
    std::condition_variable Wake;
    std::thread SearchThread;
    std::function<void(const TGameTree&)> PausePoint;
    std::uint32_t HeldGeneration = 0;  // the tree's generation when the thread was last held
};

}  // namespace treescan
