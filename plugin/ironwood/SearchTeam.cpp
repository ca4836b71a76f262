/*
 * Runs one leading search on the caller's thread and helper threads, each with a TSearch of its
 * own on the shared table and busy set. Helpers sleep in HelperLoop until Begin publishes a work
 * function under a new WorkNumber. End raises Cancel, waits until Working is zero, then clears
 * Work. Run hands each root search to the helpers through TRootRelay, while ScoreEveryMove shares
 * the moves out among the threads. Without helpers, both fall back to a single search.
 */
#include "plugin/ironwood/SearchTeam.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace ironwood {

// The text counts only when the whole string is a decimal number from 1 to MaxThreads. Otherwise,
// as for "4x" or "0", the hardware count is used, clamped to 1 to DefaultMaxThreads.
int ThreadCountFrom(const char* text) {
    if (text && *text) {
        const char* end = text + std::strlen(text);
        int threads = 0;
        const auto [last, error] = std::from_chars(text, end, threads);
        if (error == std::errc{} && last == end && threads >= 1 && threads <= MaxThreads)
            return threads;
    }
    // 0 when the machine does not say.
    const unsigned hardware = std::thread::hardware_concurrency();
    return int(std::clamp(hardware, 1u, unsigned(DefaultMaxThreads)));
}

// Hands each root search of the leading thread to the helpers.
class TSearchTeam::TRootRelay final : public TRootHelpers {
public:
    TRootRelay(TSearchTeam& team, const TSearchLimits& limits)
        : Team(team), Stop(limits.Stop), ProbCut(limits.ProbCut) {}

    void Begin(const TRootJob& job) override {
        // Each helper restarts its own search on the root, with the lead's stop flag and cut, and
        // with Team.Cancel so that End can stop it.
        Team.Begin([this, job](TSearch& search) {
            search.Start(job.Own, job.Opp, Stop);
            search.UseProbCut(ProbCut);
            search.CancelWith(&Team.Cancel);
            search.Help(job);
        });
    }
    void End() override { Team.End(); }

private:
    TSearchTeam& Team;
    const std::atomic<bool>* const Stop;
    const TProbCut* const ProbCut;
};

// The busy set exists only for more than one thread. With no helpers, Run and ScoreEveryMove
// return before dereferencing it.
TSearchTeam::TSearchTeam(int threads, TTranspositionTable& table, const TPatternWeights* weights)
    : Table(table), Weights(weights), Busy(threads > 1 ? std::make_unique<TBusyMoves>() : nullptr) {
    const int helpers = std::clamp(threads, 1, MaxThreads) - 1;
    Helpers.reserve(std::size_t(helpers));
    try {
        for (int i = 0; i < helpers; ++i)
            Helpers.emplace_back([this] { HelperLoop(); });
    } catch (...) {
        // No more threads to be had: those started do the work, with the
        // same results.
    }
}

TSearchTeam::~TSearchTeam() {
    {
        // Set under the mutex, so that no helper can check the condition and then miss the
        // notification.
        std::lock_guard lock(Mutex);
        Quit = true;
    }
    Wake.notify_all();
    for (std::thread& helper : Helpers)
        helper.join();
}

void TSearchTeam::HelperLoop() {
    TSearch search(Table, Weights);
    search.ShareWith(*Busy);
    // The last WorkNumber run, so that one piece of work is never run twice by the same helper.
    std::uint64_t done = 0;
    std::unique_lock lock(Mutex);
    for (;;) {
        Wake.wait(lock, [&] { return Quit || (Work && WorkNumber != done); });
        if (Quit)
            return;
        done = WorkNumber;
        ++Working;
        // Work stays as it is until End has seen every helper idle.
        const TWork& work = Work;
        lock.unlock();
        work(search);
        // Each job calls Start, which resets the node count, so each job's nodes are added once.
        HelperNodes.fetch_add(search.Nodes(), std::memory_order_relaxed);
        lock.lock();
        if (--Working == 0)
            Idle.notify_all();
    }
}

void TSearchTeam::Begin(TWork work) {
    if (Helpers.empty())
        return;
    {
        std::lock_guard lock(Mutex);
        // Reset before the work is published, so the new job is not cancelled at once.
        Cancel.store(false, std::memory_order_relaxed);
        Work = std::move(work);
        ++WorkNumber;
    }
    Wake.notify_all();
}

void TSearchTeam::End() {
    if (Helpers.empty())
        return;
    // Raised before the wait, so that running helpers abort instead of finishing their searches.
    Cancel.store(true, std::memory_order_relaxed);
    std::unique_lock lock(Mutex);
    // A helper not yet woken finds no work and sleeps on.
    Idle.wait(lock, [this] { return Working == 0; });
    Work = nullptr;
}

TSearchResult TSearchTeam::Run(std::uint64_t own, std::uint64_t opp, const TSearchLimits& limits) {
    TSearch lead(Table, Weights);
    if (Helpers.empty()) {
        const TSearchResult result = lead.Run(own, opp, limits);
        NodeCount = LeadCount = result.Nodes;
        return result;
    }
    // Aged once for the team, since shared searches skip it at their start.
    Table.NextAge();
    HelperNodes = 0;
    TRootRelay relay(*this, limits);
    lead.ShareWith(*Busy);
    lead.LeadHelpers(relay);
    TSearchResult result = lead.Run(own, opp, limits);
    LeadCount = result.Nodes;
    NodeCount = result.Nodes + HelperNodes.load(std::memory_order_relaxed);
    result.Nodes = NodeCount;
    return result;
}

std::vector<TScoredMove> TSearchTeam::ScoreEveryMove(std::uint64_t own, std::uint64_t opp, int depth,
                                                     const std::vector<TScoredMove>& guesses,
                                                     const std::atomic<bool>* stop) {
    TSearch lead(Table, Weights);
    lead.UseProbCut(Selective);
    if (Helpers.empty()) {
        std::vector<TScoredMove> scored = lead.ScoreEveryMove(own, opp, depth, guesses, stop);
        NodeCount = LeadCount = lead.Nodes();
        return scored;
    }
    // Each thread takes the next move not yet taken; once none is left, it
    // joins those still searched, the last first. A move's score comes from
    // whichever thread finishes it (they agree: see above), which ends the
    // others' search of it.
    const std::size_t count = guesses.size();
    const auto scores = std::make_unique<std::atomic<int>[]>(count);
    const auto scored = std::make_unique<std::atomic<bool>[]>(count);
    std::atomic<std::size_t> next{0};
    // False when stopped.
    const auto score = [&](TSearch& search, std::size_t i) {
        // The move's done flag doubles as the cancel flag, so one thread finishing the move aborts
        // the others still on it.
        search.CancelWith(&scored[i]);
        int value;
        if (search.ScoreGuess(own, opp, depth, guesses[i], value)) {
            scores[i].store(value, std::memory_order_relaxed);
            scored[i].store(true, std::memory_order_release);
            return true;
        }
        // A cancelled search still counts as success when stop is clear, since another thread has
        // scored the move.
        return !(stop && stop->load(std::memory_order_relaxed));
    };
    const auto share = [&](TSearch& search) {
        search.Start(own, opp, stop);
        search.UseProbCut(Selective);
        // fetch_add hands each index to one thread only.
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;)
            if (!score(search, i))
                return false;
        for (std::size_t i = count; i-- > 0;)
            if (!scored[i].load(std::memory_order_acquire) && !score(search, i))
                return false;
        return true;
    };
    Table.NextAge();
    HelperNodes = 0;
    lead.ShareWith(*Busy);
    // share is captured by reference; End runs before the locals go out of scope.
    Begin([&share](TSearch& search) { share(search); });
    const bool finished = share(lead);
    End();
    LeadCount = lead.Nodes();
    NodeCount = LeadCount + HelperNodes.load(std::memory_order_relaxed);
    // False only when the stop flag was raised.
    if (!finished)
        return {};
    std::vector<TScoredMove> result;
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        result.push_back({guesses[i].Square, scores[i].load(std::memory_order_relaxed)});
    return result;
}

}  // namespace ironwood
