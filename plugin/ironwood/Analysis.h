#pragma once
// The analysis of a position: every legal move scored, not only the best,
// deeper step by step. First the midgame search scores each move at depth
// 1, 2, 3, ...; once the exact solver is expected to finish, it solves the
// moves one by one, best first, and the analysis ends when all are solved.
// A step is reported as soon as it is complete. Always at full strength:
// no level, no noise, no clock. From a fresh Run the midgame scores of a
// depth are the same every time, on one thread or several (the midgame
// table is cleared at the start, and carries over only from one depth to
// the next).

#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Endgame.h"
#include "plugin/ironwood/TranspositionTable.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ironwood {

class TPatternWeights;

struct TAnalysedMove {
    int Square = NoSquare;
    int Score = 0;       // the final disc difference for the mover, -64..64
    int Depth = 0;       // plies searched, the move counted; when exact, the empties after it
    bool Exact = false;  // solved to the end of the game
    int Fine = 0;        // the midgame search's score in hundredths of a disc (exact: Score * 100)
};

// The deepest midgame step before the exact solver takes over, in a
// position with this many empty squares; at least 1.
int LastMidgameDepth(int empties);

// Hundredths of a disc to whole discs, rounded and kept within -64..64.
int DiscsOf(int hundredths);

class TAnalysis {
public:
    // The moves best first: by score, then by the midgame's finer score,
    // then by square.
    using TReport = std::function<void(const std::vector<TAnalysedMove>&)>;

    // hashBudget: the bytes of both tables together, as for the player.
    // weights: the fitted evaluation, kept and not owned; nullptr analyses
    // on the hand-set one. threads: how many score the midgame steps and
    // solve the end, for the length of a Run only.
    TAnalysis(std::size_t hashBudget, const TPatternWeights* weights, int threads = 1);
    ~TAnalysis();
    TAnalysis(const TAnalysis&) = delete;
    TAnalysis& operator=(const TAnalysis&) = delete;

    // Analyses (own, opp), own to move, until stop is seen or every move is
    // solved. Nothing is reported for a position without a legal move.
    void Run(std::uint64_t own, std::uint64_t opp, const std::atomic<bool>& stop, const TReport& report);

    // The nodes of the last Run, both searches together.
    std::uint64_t Nodes() const { return NodeCount; }

private:
    const TPatternWeights* const Weights;
    const int Threads;
    std::unique_ptr<TEndgameSolver> Solver;
    std::unique_ptr<TTranspositionTable> Table;
    std::uint64_t NodeCount = 0;
};

}  // namespace ironwood
