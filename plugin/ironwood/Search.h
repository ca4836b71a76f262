#pragma once
// The midgame search: iterative deepening over a principal-variation
// alpha-beta search, with aspiration windows around the last iteration's
// score, the transposition table's move first and the rest ordered by the
// evaluation a ply down (high in the tree) or by how few replies they leave
// the opponent. Finished games inside the horizon are scored exactly;
// passes cost no depth. With fitted weights the leaves are scored by them,
// the pattern indices following the moves; without, by the hand-set
// evaluation.

#include "plugin/ironwood/Patterns.h"
#include "plugin/ironwood/TranspositionTable.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

namespace ironwood {

class TPatternWeights;

struct TSearchLimits {
    int MaxDepth = 1;
    // No iteration beyond the first starts after this moment.
    std::chrono::steady_clock::time_point NewIterationBefore = std::chrono::steady_clock::time_point::max();
    // Once true the running iteration is abandoned.
    const std::atomic<bool>* Stop = nullptr;
};

struct TSearchResult {
    int Square = -1;  // the best move of the deepest finished iteration
    int Score = 0;    // its score, hundredths of a disc for the side to move
    int Depth = 0;    // that iteration's depth, 0 when none finished
    std::uint64_t Nodes = 0;
};

struct TScoredMove {
    int Square;
    int Score;
};

class TSearch {
public:
    explicit TSearch(TTranspositionTable& table, const TPatternWeights* weights = nullptr)
        : Table(table), Weights(weights) {}

    // The best move of (own, opp), own to move with at least one legal
    // move. Always names a legal square, even when stopped at once.
    TSearchResult Run(std::uint64_t own, std::uint64_t opp, const TSearchLimits& limits);

    // Every legal move with its exact minimax score at depth (full window),
    // for the levels that blur them with noise. Empty when stopped.
    std::vector<TScoredMove> ScoreMoves(std::uint64_t own, std::uint64_t opp, int depth,
                                        const std::atomic<bool>* stop);

    // For the analysis: the moves of guesses (every legal move, each with a
    // guess of its score, in that order) scored at depth, each alone in a
    // window around its guess and again wider until the score falls inside:
    // a score for every move, not the bound that the best move's search
    // leaves the others. The table is kept; empty when stopped.
    std::vector<TScoredMove> ScoreEveryMove(std::uint64_t own, std::uint64_t opp, int depth,
                                            const std::vector<TScoredMove>& guesses, const std::atomic<bool>* stop);

    std::uint64_t Nodes() const { return NodeCount; }

private:
    struct TMove {
        int Square;
        std::uint64_t Flipped;
        int Key;
    };
    struct TMoveList {
        TMove Moves[64];
        int Count = 0;
    };

    // The static score of the position at the current ply.
    int Leaf(std::uint64_t own, std::uint64_t opp) const;
    void Start(std::uint64_t own, std::uint64_t opp, const std::atomic<bool>* stop);
    int Pvs(std::uint64_t own, std::uint64_t opp, int depth, int alpha, int beta);
    int Root(std::uint64_t own, std::uint64_t opp, int depth, int alpha, int beta, int& bestSquare);
    int SearchMove(std::uint64_t own, std::uint64_t opp, const TMove& move, int depth, int alpha, int beta,
                   bool first);
    void Order(std::uint64_t own, std::uint64_t opp, std::uint64_t moves, int hashMove, int depth,
               TMoveList& list) const;
    bool Stopped();

    TTranspositionTable& Table;
    const TPatternWeights* Weights;
    // The pattern indices of the positions on the path from the root, one
    // per ply (a pass changes only the side to move).
    TPatternState Path[64];
    int Ply = 0;
    const std::atomic<bool>* Stop = nullptr;
    bool Aborted = false;
    std::uint64_t NodeCount = 0;
};

}  // namespace ironwood
