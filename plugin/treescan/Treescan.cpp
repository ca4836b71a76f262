#include "plugin/treescan/Treescan.h"

#include "plugin/treescan/Evaluation.h"
#include "plugin/treescan/TreeWalk.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>

namespace treescan {

// Cut-off nodes freed between two looks at the pause request: well under a
// millisecond.
constexpr std::size_t CutOffSlice = 4096;

std::size_t MemoryBudgetFrom(const char* text) {
    if (!text || !*text) return DefaultMemoryBudget;
    std::size_t mebibytes = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return DefaultMemoryBudget;
        mebibytes = mebibytes * 10 + std::size_t(*c - '0');
        if (mebibytes > MaxMemoryBudgetMiB) return DefaultMemoryBudget;
    }
    return mebibytes < MinMemoryBudgetMiB ? DefaultMemoryBudget : mebibytes * MiB;
}

Waits ScaledWaits(Waits waits, const char* scale) {
    if (!scale || !*scale) return waits;
    // from_chars reads "0.1" whatever the locale of the host (the window's
    // may write a decimal comma); the comparisons also refuse NaN.
    const char* end = scale + std::strlen(scale);
    double factor = 0;
    const auto [stop, error] = std::from_chars(scale, end, factor);
    if (error != std::errc() || stop != end || !(factor > 0 && factor <= 1000)) return waits;
    auto scaled = [factor](int wait) {
        return wait == 0 ? 0 : std::max(1, static_cast<int>(std::lround(wait * factor)));
    };
    return {scaled(waits.Think), scaled(waits.Depth), scaled(waits.Pause)};
}

TTreescan::TTreescan(Waits waits, std::size_t memoryBudget, std::uint32_t seed)
    : Wait(waits), Tree(memoryBudget), Random(seed) {}

TTreescan::~TTreescan() { EndGame(); }

void TTreescan::InitBoard(std::uint8_t colour, const std::uint8_t* board) {
    OwnColour = colour == Black ? Black : White;
    HostBoard = board;
}

void TTreescan::StartGame(std::uint8_t sideToMove) {
    EndGame();  // a game still running is over
    if (!HostBoard) return;
    Tree.Restart(Position::FromBoard(HostBoard), sideToMove == Black ? Black : White);
    RootBoard = Tree.WorkBoard;
    Playing = true;
    StartSearch();
}

void TTreescan::ComputerMove(std::int32_t& row, std::int32_t& column) {
    row = column = -1;
    if (!Playing) return;
    // Asked to move without a move (outside the contract): no move, at once.
    const Position host = Position::FromBoard(HostBoard);
    if (!LegalMoves(host.Discs[OwnColour], host.Discs[Other(OwnColour)])) return;
    if (!RootMatchesHost(OwnColour)) {
        // The host's position changed behind the plug-in's back, as when a
        // saved game is loaded: take it over.
        PauseSearch();
        Tree.Restart(Position::FromBoard(HostBoard), OwnColour);
        RootBoard = Tree.WorkBoard;
        ResumeSearch();
    }
    if (!Finished()) Sleep(Wait.Think);
    while (DepthAhead() < 3 && !Finished()) Sleep(Wait.Depth);
    PauseSearch();
    std::array<std::uint8_t, MaxMoves> ties;
    const int count = Tree.RootFinished || ColourOfPly(Tree.RootPly) != OwnColour ? 0 : BestRootMoves(Tree, ties);
    if (count > 0) {
        const std::uint32_t draw = Random() >> 1;  // 31 bits
        const int s = ties[draw % std::uint32_t(count)];
        const std::uint8_t* record = RecordAt(Tree.At(Tree.RootNode), s);
        row = record[RecordRow];
        column = record[RecordColumn];
        ApplyMove(Tree.WorkBoard, MoveOf(record), OwnColour);
        Tree.AdvanceRoot(s);
        RootBoard = Tree.WorkBoard;
    }
    ResumeSearch();
}

void TTreescan::OpponentMove(std::int32_t row, std::int32_t column) {
    if (!Playing) return;
    const Colour opponent = Other(OwnColour);
    // No wait for depth: the walk that builds the root's children has no
    // pause point, so a thread that pauses has either built them or holds
    // the tree without them, and then AdvanceRoot builds the new root here.
    PauseSearch();
    if (!RootMatchesHost(opponent)) Tree.Restart(Position::FromBoard(HostBoard), opponent);
    const int r = row & 0xFF, c = column & 0xFF;  // only the low bytes count
    int s = -1;
    if (!Tree.RootFinished && ColourOfPly(Tree.RootPly) == opponent)
        for (TRecordWalk walk(Tree.At(Tree.RootNode)); !walk.AtEnd(); walk.Next())
            if (walk.Record()[RecordRow] == r && walk.Record()[RecordColumn] == c) {
                s = walk.Index();
                break;
            }
    if (s >= 0) {
        ApplyMove(Tree.WorkBoard, MoveOf(RecordAt(Tree.At(Tree.RootNode), s)), opponent);
        Tree.AdvanceRoot(s);
    } else {
        // Not a move of this position; the host plays the square all the same.
        const Position next = r < 8 && c < 8 ? PlayAnyway(Tree.WorkBoard, opponent, r * 8 + c) : Tree.WorkBoard;
        Tree.Restart(next, OwnColour);
    }
    RootBoard = Tree.WorkBoard;
    ResumeSearch();
}

void TTreescan::EndGame() {
    if (!Playing) return;
    StopRequest = 1;
    PauseRequest = 1;
    Notify();
    if (SearchThread.joinable()) SearchThread.join();
    Tree.Drop();  // all at once: the nodes are not read
    Tree.Pool().Release();
    Playing = false;
}

bool TTreescan::RootMatchesHost(Colour side) const {
    return ColourOfPly(Tree.RootPly) == side && Position::FromBoard(HostBoard) == RootBoard;
}

void TTreescan::StartSearch() {
    if (SearchThread.joinable()) SearchThread.join();
    StopRequest = 0;
    SearchFinished = 0;
    PauseRequest = 0;
    HostBusy = 0;
    SearchParked = 0;
    try {
        SearchThread = std::thread([this] { SearchThreadMain(); });
    } catch (...) {
        // Without a thread the calls still play, on the root's moves alone.
        SearchFinished = 1;
    }
}

void TTreescan::SearchThreadMain() {
    bool stopped = false, rebuilt = false;
    const auto pauseRequested = [this] {
        if (PausePoint) PausePoint(Tree);
        return PauseRequest.load() != 0;
    };
    while (!stopped && Tree.BoundReachable()) {
        for (;;) {
            // A walk starts with a pause point: a request made while the
            // thread was held, before it ran again, is met here. What the
            // host cut off is freed first, in slices between pause points.
            TGameTree::TWalk walk = TGameTree::TWalk::Paused;
            if (!pauseRequested()) {
                if (Tree.FreeCutOff(CutOffSlice)) continue;
                walk = ExtendTree(Tree, pauseRequested);
            }
            if (walk == TGameTree::TWalk::Complete) break;
            if (StopRequest) {
                stopped = true;
                break;
            }
            if (walk == TGameTree::TWalk::OutOfRoom) {
                // With more than half the budget free the room is lost to
                // fragmentation: build again from an empty pool, once.
                if (!rebuilt && Tree.Pool().LiveBytes() * 2 < Tree.Pool().Budget()) {
                    Tree.Rebuild();
                    rebuilt = true;
                    continue;
                }
                SearchParked = 1;
                std::unique_lock lock(WakeMutex);
                Wake.wait(lock, [this] { return PauseRequest || StopRequest; });
                if (StopRequest) {
                    stopped = true;
                    break;
                }
            }
            Hold();
            rebuilt = false;
            Tree.CursorsReset = false;
        }
        if (!stopped) ++Tree.DepthBound;
    }
    SearchFinished = 1;
}

// Acknowledges the pause and blocks until the host releases the thread or,
// having released it, asks for the next pause before this thread ran: that
// request is met at the start of the next walk.
void TTreescan::Hold() {
    PauseRequest = 0;  // the host owns the tree now
    std::unique_lock lock(WakeMutex);
    Wake.wait(lock, [this] { return HostBusy == 0 || PauseRequest != 0 || StopRequest != 0; });
}

void TTreescan::RequestPause() {
    HostBusy = 1;
    PauseRequest = 1;
    Notify();
}

void TTreescan::AwaitPause() {
    while (PauseRequest && !SearchFinished) Sleep(Wait.Pause);
    HeldGeneration = Tree.Generation;
}

void TTreescan::PauseSearch() {
    RequestPause();
    AwaitPause();
}

void TTreescan::ResumeSearch() {
    if (!SearchFinished) {
        SearchParked = 0;
        HostBusy = 0;
        Notify();
    } else if (Tree.Generation != HeldGeneration) {
        StartSearch();  // the tree was replaced after the search had ended
    }
}

void TTreescan::Notify() {
    { std::lock_guard lock(WakeMutex); }
    Wake.notify_all();
}

void TTreescan::Sleep(int milliseconds) const {
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    else
        std::this_thread::yield();
}

}  // namespace treescan
