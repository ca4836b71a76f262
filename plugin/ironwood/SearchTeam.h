#pragma once
// The midgame search on several threads: the caller's and helpers started
// for one call (a move, an analysis) and joined before it returns.
//
// Threads search the same root and share the transposition table (lazy
// parallelism), each deferring the moves another is already on (see
// TBusyMoves), so they spread over the tree without a split-point
// protocol. Chosen over young brothers wait with split points because it
// needs no locks in the search and leaves the single-threaded search as it
// is, and because in Othello every thread's entries are of the same depth:
// a position's distance from the root is its number of discs, so while all
// threads search the same iteration the table holds only true bounds of
// the depth asked. Hence the helpers never start the next iteration by
// themselves, and the scores (and, as the leading thread alone chooses,
// the move) at a fixed depth are those of one thread.

#include "plugin/ironwood/BusyMoves.h"
#include "plugin/ironwood/Search.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ironwood {

class TPatternWeights;

constexpr int MaxThreads = 64;
// The threads a search uses unless told: the machine's, at most this many
// (beyond it the shared table's traffic eats what another thread adds).
constexpr int DefaultMaxThreads = 16;

// The thread count named by IRONWOOD_THREADS: a whole number from 1 to
// MaxThreads; anything else gives the machine's hardware threads (at least
// 1, at most DefaultMaxThreads).
int ThreadCountFrom(const char* text);

class TSearchTeam {
public:
    // threads: the caller's included; helpers that cannot be started are
    // done without. table and weights are kept, not owned.
    TSearchTeam(int threads, TTranspositionTable& table, const TPatternWeights* weights);
    // Returns once every helper has ended.
    ~TSearchTeam();
    TSearchTeam(const TSearchTeam&) = delete;
    TSearchTeam& operator=(const TSearchTeam&) = delete;

    // The threads searching, the caller's included.
    int Size() const { return int(Helpers.size()) + 1; }

    // As TSearch's, on every thread of the team; stop reaches each of them.
    TSearchResult Run(std::uint64_t own, std::uint64_t opp, const TSearchLimits& limits);
    std::vector<TScoredMove> ScoreEveryMove(std::uint64_t own, std::uint64_t opp, int depth,
                                            const std::vector<TScoredMove>& guesses, const std::atomic<bool>* stop);

    // The selective cut for ScoreEveryMove (Run takes its limits' own);
    // nullptr, the default, for full width.
    void UseProbCut(const TProbCut* probCut) { Selective = probCut; }

    // The nodes of the last call, all threads together, and the calling
    // thread's alone (the path to the result: on idle cores its time).
    std::uint64_t Nodes() const { return NodeCount; }
    std::uint64_t LeadNodes() const { return LeadCount; }

private:
    // A helper's part of a call, run on its own TSearch.
    using TWork = std::function<void(TSearch&)>;
    class TRootRelay;

    void HelperLoop();
    // Hands work to every helper; End stops them (Cancel) and waits until
    // all are idle again.
    void Begin(TWork work);
    void End();

    TTranspositionTable& Table;
    const TPatternWeights* const Weights;
    const std::unique_ptr<TBusyMoves> Busy;  // 32 KiB: off the caller's stack
    std::atomic<bool> Cancel{false};
    std::atomic<std::uint64_t> HelperNodes{0};
    std::uint64_t NodeCount = 0, LeadCount = 0;
    const TProbCut* Selective = nullptr;

    std::mutex Mutex;
    std::condition_variable Wake, Idle;
    TWork Work;
    std::uint64_t WorkNumber = 0;  // changes with each Begin
    int Working = 0;               // helpers inside Work
    bool Quit = false;
    std::vector<std::thread> Helpers;
};

}  // namespace ironwood
