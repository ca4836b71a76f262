#pragma once
// One thread's share of an exact solve: its counter, the table shared by all,
// and the split points it works under. With no team it is the whole solver.

#include "plugin/ironwood/Endgame.h"
#include "plugin/ironwood/EndgameCounter.h"
#include "plugin/ironwood/EndgameOrdering.h"

#include <atomic>
#include <cstdint>

namespace ironwood {

class TEndgameHash;
class TEndgameTeam;
class TPatternWeights;
struct TEndgameSplit;

struct TEndgameSearch {
    TEndgameSearch(TEndgameHash& hash, const TPatternWeights* weights) : Hash(hash), Weights(weights) {}

    TEndgameHash& Hash;
    const TPatternWeights* Weights;
    TEndgameCounter Count;
    // In the selective pass, which skips the moves sorted last.
    bool Selective = false;
    // The threads to share nodes with; nullptr on one thread.
    TEndgameTeam* Team = nullptr;
    // The innermost split point whose moves this thread searches now: a
    // cut-off there or further up ends the search of them.
    TEndgameSplit* Split = nullptr;

    // The moves in the order to try them; each child's bucket is fetched
    // ahead where the children go into the table.
    int SortMoves(std::uint64_t own, std::uint64_t opp, std::uint64_t moves, int hashMove, int empties,
                  TOrderedMove* list);
    // Above ShallowEmpties: the table, stability cut-offs, fastest first.
    int Deep(std::uint64_t own, std::uint64_t opp, int alpha, int beta, bool passed);
    // The score of move for own within (alpha, beta): the first move with the
    // whole window, the others first with a null window at alpha, searched
    // again only when they beat it.
    int SearchChild(std::uint64_t own, std::uint64_t opp, const TOrderedMove& move, bool first, int alpha, int beta);
    TEndgameResult Drive(std::uint64_t own, std::uint64_t opp, int alpha, int beta);
    TEndgameResult Tests(std::uint64_t own, std::uint64_t opp, int alpha, int beta, int guess);
    TEndgameResult Root(std::uint64_t own, std::uint64_t opp, int alpha, int beta);

    // Whether a split point this thread works under was cut off.
    bool CutAbove() const;
    // After the search of a split point's moves: still unwinding only if the
    // stop flag is up or a split point further up was cut off.
    void SettleAborted() {
        Count.Aborted = (Count.Stop && Count.Stop->load(std::memory_order_relaxed)) || CutAbove();
    }
};

}  // namespace ironwood
