/*
 * Shares one node's remaining moves among threads. Split publishes a TEndgameSplit that lives on
 * the owner's stack into Active, and every thread, owner or helper, claims moves from it in Work
 * by bumping the atomic Next, while reading and raising the bound under Mutex. Idle threads sit in
 * Help, scanning Active for a split with moves left and sleeping on Wake otherwise. Joining raises
 * Helpers and leaving lowers it, and the owner may not return until Helpers is back at zero.
 */
#include "plugin/ironwood/EndgameTeam.h"

#include "plugin/ironwood/EndgameSearch.h"

#include <algorithm>

namespace ironwood {

namespace {

// True when ancestor lies strictly above split on its Parent chain; a split is not below itself.
bool Below(const TEndgameSplit* split, const TEndgameSplit* ancestor) {
    for (const TEndgameSplit* p = split->Parent; p; p = p->Parent)
        if (p == ancestor)
            return true;
    return false;
}

}  // namespace

// Each search is stored before its thread starts. If starting the thread throws, the unmatched
// search is dropped so that Searches[i] stays the search of Threads[i], as Finish reads them.
TEndgameTeam::TEndgameTeam(TEndgameHash& hash, const TPatternWeights* weights, const std::atomic<bool>* stop,
                           int helpers) {
    try {
        for (int i = 0; i < helpers; ++i) {
            auto search = std::make_unique<TEndgameSearch>(hash, weights);
            search->Team = this;
            search->Count.Start(stop);
            TEndgameSearch& mine = *search;
            Searches.push_back(std::move(search));
            Threads.emplace_back([this, &mine] { Help(mine, nullptr); });
        }
    } catch (...) {
        // No more threads to be had: those started share the work, with the
        // same results.
        if (Searches.size() > Threads.size())
            Searches.pop_back();
    }
}

TEndgameTeam::~TEndgameTeam() { Finish(); }

std::uint64_t TEndgameTeam::Finish() {
    {
        // Done is set under the mutex, so a helper that has just found it false cannot miss the
        // wakeup before it sleeps.
        std::lock_guard<std::mutex> lock(Mutex);
        Done = true;
    }
    Wake.notify_all();
    std::uint64_t nodes = 0;
    // Only joinable threads are counted, so a second call, as from the destructor, joins nothing
    // and returns 0.
    for (std::size_t i = 0; i < Threads.size(); ++i)
        if (Threads[i].joinable()) {
            Threads[i].join();
            nodes += Searches[i]->Count.Nodes;
        }
    return nodes;
}

void TEndgameTeam::Split(TEndgameSearch& owner, std::uint64_t own, std::uint64_t opp, const TOrderedMove* list,
                         int from, int count, int& alpha, int beta, int& best, int& bestMove) {
    TEndgameSplit split;
    split.Own = own;
    split.Opp = opp;
    split.List = list;
    split.Count = count;
    split.Beta = beta;
    split.Selective = owner.Selective;
    split.Parent = owner.Split;
    // A relaxed store is enough, because the split reaches other threads only through Active,
    // under the mutex.
    split.Next.store(from, std::memory_order_relaxed);
    split.Alpha = alpha;
    split.Best = best;
    split.BestMove = bestMove;
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Active.push_back(&split);
    }
    Wake.notify_all();
    owner.Split = &split;
    Work(owner, split);
    // Stopped or cut off above: nobody need start what is left.
    split.Next.store(count, std::memory_order_relaxed);
    // The split lives on this stack, so the owner must outlast every helper; until then it works
    // only on splits below its own.
    Help(owner, &split);
    owner.Split = split.Parent;
    owner.SettleAborted();
    alpha = split.Alpha;
    best = split.Best;
    bestMove = split.BestMove;
}

void TEndgameTeam::Work(TEndgameSearch& search, TEndgameSplit& split) {
    for (;;) {
        if (split.Cut.load(std::memory_order_relaxed))
            return;
        const int i = split.Next.fetch_add(1, std::memory_order_relaxed);
        if (i >= split.Count)
            return;
        int alpha;
        {
            std::lock_guard<std::mutex> lock(Mutex);
            alpha = split.Alpha;
        }
        // alpha is a snapshot: a bound raised since then only makes this child's window wider than
        // needed.
        const int score = search.SearchChild(split.Own, split.Opp, split.List[i], false, alpha, split.Beta);
        if (search.Count.Aborted)
            return;
        std::lock_guard<std::mutex> lock(Mutex);
        // With Best 3 and Beta 10, a score of 5 raises Best and Alpha to 5, while 12 sets Cut so
        // that no thread takes another move.
        if (score > split.Best) {
            split.Best = score;
            split.BestMove = split.List[i].Square;
            if (score >= split.Beta)
                split.Cut.store(true, std::memory_order_relaxed);
            else
                split.Alpha = std::max(split.Alpha, score);
        }
    }
}

void TEndgameTeam::Help(TEndgameSearch& search, TEndgameSplit* waitFor) {
    std::unique_lock<std::mutex> lock(Mutex);
    for (;;) {
        if (waitFor ? waitFor->Helpers == 0 : Done)
            break;
        TEndgameSplit* join = nullptr;
        for (TEndgameSplit* split : Active)
            if (!split->Cut.load(std::memory_order_relaxed) &&
                split->Next.load(std::memory_order_relaxed) < split->Count && (!waitFor || Below(split, waitFor))) {
                join = split;
                break;
            }
        if (!join) {
            Idle.fetch_add(1, std::memory_order_relaxed);
            Wake.wait(lock);
            Idle.fetch_sub(1, std::memory_order_relaxed);
            continue;
        }
        // Helpers is raised before the lock drops, so the owner cannot see zero and leave while
        // this thread is about to work.
        ++join->Helpers;
        lock.unlock();
        // These are saved and restored because an owner helping below its own split goes back to
        // its own search afterwards.
        TEndgameSplit* const outer = search.Split;
        const bool selective = search.Selective;
        search.Split = join;
        search.Selective = join->Selective;
        Work(search, *join);
        search.Split = outer;
        search.Selective = selective;
        search.SettleAborted();
        lock.lock();
        if (--join->Helpers == 0)
            Wake.notify_all();
    }
    if (waitFor)
        Active.erase(std::find(Active.begin(), Active.end(), waitFor));
}

}  // namespace ironwood
