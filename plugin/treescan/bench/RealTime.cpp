// treescan-realtime [games per colour] [budget MiB for EndGame] [seconds]:
// whole games in real time, Treescan with the product's waits and default
// budget against a random mover, once with each colour, timing every call
// on the host's thread. Then EndGame after the given seconds of thinking
// with the given budget.
#include "plugin/treescan/Treescan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

using namespace treescan;
using Clock = std::chrono::steady_clock;

namespace {

// Call times are kept in milliseconds as doubles, so sub-millisecond calls still show in the
// summaries.
double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The host's side of a game: Board holds the discs, and Cells is the 64-byte board handed to
// InitBoard, redrawn from Board after every move so the engine reads the current position.
struct THost {
    Position Board = StartPosition();
    Colour Side = White;
    std::uint8_t Cells[64];

    THost() { Board.ToBoard(Cells); }
    Bits Moves() const { return LegalMoves(Board.Discs[Side], Board.Discs[Other(Side)]); }
    // Plays a move and hands the turn on, skipping a side that cannot move;
    // false when the game is over.
    bool Play(int square) {
        Board = PlayAnyway(Board, Side, square);
        Board.ToBoard(Cells);
        Side = Other(Side);
        if (Moves()) return true;
        Side = Other(Side);
        return Moves() != 0;
    }
};

struct TCalls {
    std::vector<double> Computer, Opponent;
    double End = 0;
};

// Takes a copy so the sort leaves the caller's vector alone; the median is the element at size/2,
// so with 4 times it is the third smallest.
void Summary(const char* name, std::vector<double> times, double limit) {
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    const auto over = std::count_if(times.begin(), times.end(), [&](double t) { return t > limit; });
    std::printf("  %-13s %3zu calls: min %8.1f  median %8.1f  max %8.1f ms; over %.0f ms: %zu\n", name, times.size(),
                times.front(), times[times.size() / 2], times.back(), limit, std::size_t(over));
}

// One game of the engine against a random mover; both draw on the same seed, so a given seed and
// colour replay the same game.
TCalls PlayGame(Colour own, std::uint32_t seed) {
    TCalls calls;
    THost host;
    std::mt19937 random(seed);
    TTreescan engine(ProductWaits, DefaultMemoryBudget, seed);
    engine.InitBoard(own, host.Cells);
    engine.StartGame(host.Side);
    for (bool going = true; going;) {
        const auto t = Clock::now();
        int square;
        if (host.Side == own) {
            std::int32_t row, column;
            engine.ComputerMove(row, column);
            calls.Computer.push_back(Milliseconds(Clock::now() - t));
            // A row of -1 means no move, so row < 0 is tested first and SquareBit never sees the
            // negative square this gives.
            square = row * 8 + column;
            if (row < 0 || !(host.Moves() & SquareBit(square))) {
                std::printf("illegal move %d,%d\n", row, column);
                std::exit(1);
            }
        } else {
            std::vector<int> squares;
            // Never empty: Play hands the turn only to a side with a move.
            for (Bits moves = host.Moves(); moves; moves &= moves - 1) squares.push_back(std::countr_zero(moves));
            square = squares[random() % squares.size()];
            engine.OpponentMove(square / 8, square % 8);
            calls.Opponent.push_back(Milliseconds(Clock::now() - t));
        }
        going = host.Play(square);
    }
    const auto t = Clock::now();
    engine.EndGame();
    calls.End = Milliseconds(Clock::now() - t);
    return calls;
}

}  // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 1;
    const std::size_t endBudget = (argc > 2 ? std::size_t(std::atoi(argv[2])) : MaxMemoryBudgetMiB) * MiB;
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 25;
    for (int game = 0; game < games; ++game)
        for (Colour own : {White, Black}) {
            // Both colours of a game share seed 11 + game; each game gets the next seed.
            const TCalls calls = PlayGame(own, std::uint32_t(11 + game));
            std::printf("game %d, Treescan plays %s:\n", game + 1, own == White ? "White" : "Black");
            // 3300 ms is ProductWaits' 3000 ms thinking wait plus 300.
            Summary("ComputerMove", calls.Computer, 3300);
            Summary("OpponentMove", calls.Opponent, 50);
            std::printf("  EndGame %.1f ms\n", calls.End);
            std::fflush(stdout);
        }

    // EndGame after long thinking with a large budget.
    THost host;
    // The engine plays Black with White to move, so no call asks it to move and its thread only
    // deepens for the given seconds.
    TTreescan engine(ProductWaits, endBudget, 1);
    engine.InitBoard(Black, host.Cells);
    engine.StartGame(White);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    std::size_t reserved = 0;
    // The pool is read inside Inspect, with the search thread held.
    engine.Inspect([&](const TGameTree& tree) { reserved = tree.Pool().ReservedBytes(); });
    const auto t = Clock::now();
    engine.EndGame();
    std::printf("EndGame after %d s of thinking, budget %zu MiB, pool %zu MiB: %.1f ms\n", seconds, endBudget / MiB,
                reserved / MiB, Milliseconds(Clock::now() - t));
}
