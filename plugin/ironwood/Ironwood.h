#pragma once
// Ironwood, the computer player behind the exports: one level, one game at
// a time. It reads the position from the host's board at every move, so a
// board changed behind its back (a loaded game) is never played from a
// stale copy, and it never writes to that board. The transposition table
// and the endgame solver's table share one memory budget; they are taken at
// the start of the game (or the first move, for a host that never starts
// one) and given back at its end.

#include "plugin/ironwood/Endgame.h"
#include "plugin/ironwood/Levels.h"
#include "plugin/ironwood/Search.h"
#include "plugin/ironwood/TranspositionTable.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>

namespace ironwood {

constexpr std::size_t MiB = std::size_t{1} << 20;
constexpr std::size_t DefaultHashBudget = 64 * MiB;
constexpr std::size_t MinHashBudgetMiB = 1, MaxHashBudgetMiB = 4096;

// The budget named by IRONWOOD_HASH_MB: whole MiB from 1 to 4096; anything
// else gives the default.
std::size_t HashBudgetFrom(const char* text);
// The factor on every time limit named by IRONWOOD_TIME_SCALE (long
// matches, tests): a number from 0.001 to 10; anything else gives 1.
double TimeScaleFrom(const char* text);

// What the last ComputerMove did, for benchmarks and tests.
struct TMoveReport {
    int Square = -1;
    int Score = 0;  // hundredths of a disc, or the exact margin times 100 when solved
    int Depth = 0;  // the midgame search's deepest finished iteration
    bool Solved = false;
    std::uint64_t Nodes = 0;
};

class TPatternWeights;

class TIronwood {
public:
    // weights: the fitted evaluation, kept and not owned; nullptr plays on
    // the hand-set one (for comparing the two). threads: how many the
    // levels that search on every thread use, for each move only.
    TIronwood(int level, std::size_t hashBudget, double timeScale, std::uint32_t seed,
              const TPatternWeights* weights, int threads = 1);
    ~TIronwood();
    TIronwood(const TIronwood&) = delete;
    TIronwood& operator=(const TIronwood&) = delete;

    void InitBoard(std::uint8_t colour, const std::uint8_t* board);
    void StartGame(std::uint8_t sideToMove);
    // Writes a legal move of the position on the host's board, or -1 in
    // both when the player's colour has none there.
    void ComputerMove(std::int32_t& row, std::int32_t& column);
    void OpponentMove(std::int32_t row, std::int32_t column);
    void EndGame();

    const TLevel& Level() const { return Settings; }
    const TMoveReport& LastMove() const { return Report; }
    // The bytes both tables hold now; never more than the budget.
    std::size_t TableBytes() const;

private:
    using Clock = std::chrono::steady_clock;

    void TakeTables();
    // The move to play, at least two being legal, thinking from start on.
    int Think(std::uint64_t own, std::uint64_t opp, Clock::time_point start);
    int QuickMove(std::uint64_t own, std::uint64_t opp);
    // The solver's move when it finishes in time, else midgameMove.
    int SolveOrKeep(std::uint64_t own, std::uint64_t opp, int midgameMove, const std::atomic<bool>& stop);
    int ChooseNoisy(std::uint64_t own, std::uint64_t opp, const std::atomic<bool>& stop);

    const TLevel& Settings;
    const TPatternWeights* const Weights;
    const std::size_t HashBudget;
    const double TimeScale;
    const int Threads;
    std::mt19937 Random;
    std::uint8_t Colour = 2;
    const std::uint8_t* HostBoard = nullptr;
    std::unique_ptr<TTranspositionTable> Table;
    std::unique_ptr<TEndgameSolver> Solver;
    TMoveReport Report;
};

}  // namespace ironwood
