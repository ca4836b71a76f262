#pragma once
// The midgame search: iterative deepening over a principal-variation
// alpha-beta search, with aspiration windows around the last iteration's
// score, the transposition table's move first and the rest ordered by the
// evaluation a ply down (high in the tree) or by how few replies they leave
// the opponent. Finished games inside the horizon are scored exactly;
// passes cost no depth. With fitted weights the leaves are scored by them,
// the pattern indices following the moves; without, by the hand-set
// evaluation.
// Given a fitted cut (TSearchLimits::ProbCut, for the timed level and the
// analysis) the search is selective: a node whose shallow search predicts
// a score well outside the window is cut (ProbCut.h).
//
// Alone it is deterministic. In a parallel search (TSearchTeam) several of
// these search the same root on one table, each its own thread; see there.

#include "plugin/ironwood/Patterns.h"
#include "plugin/ironwood/ProbCut.h"
#include "plugin/ironwood/TranspositionTable.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

namespace ironwood {

class TBusyMoves;
class TPatternWeights;

struct TSearchLimits {
    int MaxDepth = 1;
    // No iteration beyond the first starts after this moment.
    std::chrono::steady_clock::time_point NewIterationBefore = std::chrono::steady_clock::time_point::max();
    // Once true the running iteration is abandoned.
    const std::atomic<bool>* Stop = nullptr;
    // The selective cut (see ProbCut.h), with weights only; nullptr searches
    // full width, the fixed-depth levels' way.
    const TProbCut* ProbCut = nullptr;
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

// One search of the root at one depth and window, as the iterative
// deepening runs it; Square is the move to try first.
struct TRootJob {
    std::uint64_t Own = 0, Opp = 0;
    int Depth = 1, Alpha = 0, Beta = 0, Square = -1;
};

// The threads that help a search at its root, as the search leading them
// sees them: each root search is handed to them at its start and taken
// back (the helpers stopped and idle) at its end.
class TRootHelpers {
public:
    virtual void Begin(const TRootJob& job) = 0;
    virtual void End() = 0;

protected:
    ~TRootHelpers() = default;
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

    // The selective cut for the calls that take no limits (ScoreMoves,
    // ScoreEveryMove, Help, ScoreGuess); Run takes its limits' own.
    void UseProbCut(const TProbCut* probCut) { Selective = Weights ? probCut : nullptr; }

    // --- For the threads of a parallel search (TSearchTeam). ---

    // Defers moves that other threads are on (see TBusyMoves), and no
    // longer ages the table at a start: the team does, once.
    void ShareWith(TBusyMoves& busy) { Busy = &busy; }
    // Run's root searches are also handed to these helpers.
    void LeadHelpers(TRootHelpers& helpers) { Helpers = &helpers; }
    // A second flag that ends the search in hand, for a thread's share of
    // the work; nullptr for none.
    void CancelWith(const std::atomic<bool>* cancel) {
        Cancel = cancel;
        Aborted = false;
    }
    // Starts a series of Help or ScoreGuess calls on (own, opp).
    void Start(std::uint64_t own, std::uint64_t opp, const std::atomic<bool>* stop);
    // A helper's search of a root job: the root's moves after the first
    // that other threads are on are put off to the end. The result is not
    // used; the table keeps what it found.
    void Help(const TRootJob& job);
    // One move of ScoreEveryMove's, with its guess; false when stopped.
    bool ScoreGuess(std::uint64_t own, std::uint64_t opp, int depth, const TScoredMove& guess, int& score);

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
    int Pvs(std::uint64_t own, std::uint64_t opp, int depth, int alpha, int beta);
    int Root(std::uint64_t own, std::uint64_t opp, int depth, int alpha, int beta, int& bestSquare,
             bool defer = false);
    // Root as the iterative deepening calls it: with the helpers, if any.
    int LeadRoot(std::uint64_t own, std::uint64_t opp, int depth, int alpha, int beta, int& bestSquare);
    int SearchMove(std::uint64_t own, std::uint64_t opp, const TMove& move, int depth, int alpha, int beta,
                   bool first);
    void Order(std::uint64_t own, std::uint64_t opp, std::uint64_t moves, int hashMove, int depth,
               TMoveList& list) const;
    bool Stopped();
    // True when the shallow search predicts the node's score outside
    // (alpha, beta); score is then the bound it crossed.
    bool ProbCut(std::uint64_t own, std::uint64_t opp, int depth, int alpha, int beta, int& score);

    TTranspositionTable& Table;
    const TPatternWeights* Weights;
    // The pattern indices of the positions on the path from the root, one
    // per ply (a pass changes only the side to move).
    TPatternState Path[64];
    int Ply = 0;
    const std::atomic<bool>* Stop = nullptr;
    const std::atomic<bool>* Cancel = nullptr;
    TBusyMoves* Busy = nullptr;
    TRootHelpers* Helpers = nullptr;
    const TProbCut* Selective = nullptr;
    bool Aborted = false;
    std::uint64_t NodeCount = 0;
};

}  // namespace ironwood
