#pragma once
// The exact endgame solver: the final disc difference with perfect play from
// both sides (empty squares go to the winner), and a move that reaches it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ironwood {

class TPatternWeights;

struct TEndgameResult {
    // The final disc difference for the side to move: exact when it lies
    // strictly inside the window asked for, otherwise a bound on that side
    // (at most alpha, at least beta).
    int Score = 0;
    // The move that reaches Score; PassSquare when the side to move must
    // pass, NoSquare when the game is over or the search was stopped.
    int BestSquare = -1;
    std::uint64_t Nodes = 0;
    // The stop flag was seen: Score and BestSquare mean nothing.
    bool Aborted = false;
};

class TEndgameSolver {
public:
    // hashBytes: the memory for the solver's hash table, rounded down to
    // whole entries (a small table is kept even for 0). threads: how many
    // threads each solve runs on (its own, started and joined within the
    // call, all sharing the one table); below 1 counts as 1.
    explicit TEndgameSolver(std::size_t hashBytes, int threads = 1);
    ~TEndgameSolver();
    TEndgameSolver(const TEndgameSolver&) = delete;
    TEndgameSolver& operator=(const TEndgameSolver&) = delete;

    // Solves (own, opp), own to move, within the window alpha < score < beta
    // (-64..64 for the whole range). stop is read every few thousand nodes
    // by every thread; once it is true the search unwinds and the result is
    // marked Aborted. Nodes: those of all threads.
    TEndgameResult Solve(std::uint64_t own, std::uint64_t opp, int alpha = -64, int beta = 64,
                         const std::atomic<bool>* stop = nullptr);

    // Orders moves high in the tree by these weights' judgement rather than
    // by mobility alone; nullptr goes back to mobility. Kept, not owned.
    void UseWeights(const TPatternWeights* weights);

    // Forgets every stored position (a new game).
    void Clear();

    std::size_t HashBytes() const;
    int Threads() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> Impl;
};

}  // namespace ironwood
