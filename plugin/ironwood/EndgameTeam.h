#pragma once
// The exact solver on several threads: young brothers wait. A node whose
// first move did not cut off hands its other moves to the idle threads (the
// root always does); they take them one at a time, raise the shared bound,
// and a cut-off found by one ends its siblings' searches. The owner of a
// split point searches its moves too and, once none are left, helps only
// below it until its helpers are done. The table is shared; each thread
// counts its own nodes and reads the stop flag itself.

#include "plugin/ironwood/EndgameOrdering.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ironwood {

class TEndgameHash;
class TPatternWeights;
struct TEndgameSearch;

// The moves of one node still to be searched, on the stack of the thread
// that owns the node.
struct TEndgameSplit {
    std::uint64_t Own = 0, Opp = 0;
    const TOrderedMove* List = nullptr;
    int Count = 0;
    int Beta = 0;
    bool Selective = false;
    TEndgameSplit* Parent = nullptr;  // the split point the owner works under
    std::atomic<int> Next{0};         // the next move of List to take
    // A move reached Beta. Read at every node below, so on a line of its
    // own, away from what the threads write.
    alignas(64) std::atomic<bool> Cut{false};
    char CutLine[63] = {};
    // Under the team's mutex.
    int Alpha = 0, Best = 0, BestMove = 0;
    int Helpers = 0;
};

class TEndgameTeam {
public:
    // Starts `helpers` threads beside the caller's (fewer when no more can
    // be had), each counting its own nodes and reading stop itself.
    TEndgameTeam(TEndgameHash& hash, const TPatternWeights* weights, const std::atomic<bool>* stop, int helpers);
    ~TEndgameTeam();
    TEndgameTeam(const TEndgameTeam&) = delete;
    TEndgameTeam& operator=(const TEndgameTeam&) = delete;

    bool HasIdle() const { return Idle.load(std::memory_order_relaxed) > 0; }

    // Searches list[from..count) of (own, opp) for owner with the other
    // threads, raising alpha, best and bestMove as the sequential loop
    // would; returns once every helper has left. owner.Count.Aborted tells
    // afterwards whether the result stands.
    void Split(TEndgameSearch& owner, std::uint64_t own, std::uint64_t opp, const TOrderedMove* list, int from,
               int count, int& alpha, int beta, int& best, int& bestMove);

    // Ends and joins the helpers; returns their nodes.
    std::uint64_t Finish();

private:
    // Takes split's moves until none is left or one cut off.
    void Work(TEndgameSearch& search, TEndgameSplit& split);
    // Joins split points with moves left (only those below waitFor, when
    // given) and sleeps while there are none; returns when waitFor has no
    // helpers left, or with no waitFor once the team finishes.
    void Help(TEndgameSearch& search, TEndgameSplit* waitFor);

    std::mutex Mutex;
    std::condition_variable Wake;
    std::vector<TEndgameSplit*> Active;  // newest last
    // Read at every node that could split: a line of its own, not the
    // mutex's.
    alignas(64) std::atomic<int> Idle{0};
    char IdleLine[60] = {};
    bool Done = false;
    std::vector<std::unique_ptr<TEndgameSearch>> Searches;
    std::vector<std::thread> Threads;
};

}  // namespace ironwood
