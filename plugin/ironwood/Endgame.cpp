#include "plugin/ironwood/Endgame.h"

#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/EndgameCounter.h"
#include "plugin/ironwood/EndgameHash.h"
#include "plugin/ironwood/EndgameLines.h"
#include "plugin/ironwood/EndgameOrdering.h"
#include "plugin/ironwood/EndgameSearch.h"
#include "plugin/ironwood/EndgameTeam.h"
#include "plugin/ironwood/EndgameShallow.h"

#include <algorithm>

namespace ironwood {

namespace {

// From this many empties up, positions go into the table.
constexpr int HashEmpties = 8;
// From this many empties on, the table is asked about every reply before
// the first is searched.
constexpr int EtcEmpties = 10;
// The selective pass before an exact search: from SelectiveEmpties up it
// searches only the first SelectiveMoves moves of the sorted list, from
// WideSelectiveEmpties up the first WideSelectiveMoves. Its score is the first
// guess of the exact tests, and the moves it leaves in the table start their
// sorting well. On FFO #40-#49 its guesses fell within 6 of the true score,
// mostly within 2, for a few percent of the exact search's nodes (with 7
// moves from 18 empties; 5 took 6 % fewer nodes on #49 once the sort
// searched ahead, the same on #45).
constexpr int SelectiveEmpties = 10;
constexpr int SelectiveMoves = 4;
constexpr int WideSelectiveEmpties = 18;
constexpr int WideSelectiveMoves = 5;
// Below this many empties at the root the exact search is cheap enough alone.
constexpr int PrepassEmpties = 18;
// The selective tests start at the fitted weights' judgement this many plies
// ahead (at 0 without weights): a few hundred thousand nodes, where the
// selective tests climbed from 0 in steps of 2 (on FFO #49, nine tests).
constexpr int GuessDepth = 8;
// The exact tests start this far below the guess: a test above the true
// score must refute every move and costs several times one below it.
constexpr int GuessMargin = 2;
// From this many empties up, a node whose first move did not cut off may
// share the rest with idle threads; below, a subtree is too small to be
// worth the hand-over.
constexpr int SplitEmpties = 12;
constexpr std::uint8_t NoMove = 0xFF;

}  // namespace

struct TEndgameSolver::TImpl {
    TImpl(std::size_t bytes, int threads) : Hash(bytes), Threads(std::max(threads, 1)) {}

    const TPatternWeights* Weights = nullptr;
    TEndgameHash Hash;
    const int Threads;
};

int TEndgameSearch::SortMoves(std::uint64_t own, std::uint64_t opp, std::uint64_t moves, int hashMove, int empties,
                              TOrderedMove* list) {
    return OrderMoves(Count, Weights, empties > HashEmpties ? &Hash : nullptr, own, opp, moves, hashMove, empties,
                      list);
}

bool TEndgameSearch::CutAbove() const {
    for (const TEndgameSplit* split = Split; split; split = split->Parent)
        if (split->Cut.load(std::memory_order_relaxed))
            return true;
    return false;
}

int TEndgameSearch::Deep(std::uint64_t own, std::uint64_t opp, int alpha, int beta, bool passed) {
    const int empties = 64 - PopCount(own | opp);
    if (empties <= ShallowEmpties)
        return SolveShallow(Count, own, opp, alpha, beta, passed);
    ++Count.Nodes;
    if (Count.ShouldStop())
        return 0;
    if (Split && CutAbove()) {
        Count.Aborted = true;
        return 0;
    }

    // The opponent's stable discs stay theirs: own ends with at most the rest.
    if (64 - 2 * PopCount(opp) <= alpha) {
        const int ceiling = 64 - 2 * PopCount(StableDiscs(opp, own | opp));
        if (ceiling <= alpha)
            return ceiling;
        beta = std::min(beta, ceiling);
    }

    int hashMove = NoMove;
    TEndgameEntry entry;
    if (empties >= HashEmpties && Hash.Find(own, opp, entry)) {
        hashMove = entry.Move;
        // A selective entry's bounds hold only for another selective search.
        if (Selective || !entry.Selective()) {
            if (entry.Lower >= beta)
                return entry.Lower;
            if (entry.Upper <= alpha)
                return entry.Upper;
            if (entry.Lower == entry.Upper)
                return entry.Lower;
            alpha = std::max(alpha, int(entry.Lower));
            beta = std::min(beta, int(entry.Upper));
        }
    }

    std::uint64_t moves = LegalMoves(own, opp);
    if (!moves) {
        if (passed)
            return FinalMargin(own, opp);
        return -Deep(opp, own, -beta, -alpha, true);
    }

    TOrderedMove list[32];
    int n = SortMoves(own, opp, moves, hashMove, empties, list);
    // A reply already known to refute beta ends the search here.
    if (empties >= EtcEmpties)
        for (int i = 0; i < n; ++i)
            if (TEndgameEntry child;
                Hash.Find(opp ^ list[i].Flips, own | list[i].Flips | SquareBit(list[i].Square), child) &&
                (Selective || !child.Selective()) && -child.Upper >= beta)
                return -child.Upper;
    if (Selective && empties >= SelectiveEmpties)
        n = std::min(n, empties >= WideSelectiveEmpties ? WideSelectiveMoves : SelectiveMoves);
    const int alphaIn = alpha;
    int best = -65, bestMove = NoMove;
    for (int i = 0; i < n; ++i) {
        // Once the first move is known not to cut off, the rest may be shared.
        if (i > 0 && Team && empties >= SplitEmpties && Team->HasIdle()) {
            Team->Split(*this, own, opp, list, i, n, alpha, beta, best, bestMove);
            if (Count.Aborted)
                return 0;
            break;
        }
        const int score = SearchChild(own, opp, list[i], i == 0, alpha, beta);
        if (Count.Aborted)
            return 0;
        if (score > best) {
            best = score;
            bestMove = list[i].Square;
            if (best >= beta)
                break;
            alpha = std::max(alpha, best);
        }
    }
    if (empties >= HashEmpties)
        Hash.Store(own, opp, empties, alphaIn, beta, best, bestMove, Selective);
    return best;
}

int TEndgameSearch::SearchChild(std::uint64_t own, std::uint64_t opp, const TOrderedMove& move, bool first, int alpha,
                                int beta) {
    const std::uint64_t childOwn = opp ^ move.Flips, childOpp = own | move.Flips | SquareBit(move.Square);
    if (first)
        return -Deep(childOwn, childOpp, -beta, -alpha, false);
    const int score = -Deep(childOwn, childOpp, -alpha - 1, -alpha, false);
    if (score > alpha && score < beta && !Count.Aborted)
        return -Deep(childOwn, childOpp, -beta, -score, false);
    return score;
}

// Before the exact search of a position far from the end, a selective
// pass gives the first guess and fills the table with moves that did well.
TEndgameResult TEndgameSearch::Drive(std::uint64_t own, std::uint64_t opp, int alpha, int beta) {
    int guess = 0;
    if (64 - PopCount(own | opp) >= PrepassEmpties) {
        if (Weights) {
            const int judged = FittedSearch(Count, *Weights, own, opp, GuessDepth, -1 << 20, 1 << 20);
            guess = (judged >= 0 ? judged + 100 : judged - 100) / 200 * 2;
            if (Count.Aborted)
                return {};
        }
        Selective = true;
        const TEndgameResult estimate = Tests(own, opp, -64, 64, guess);
        Selective = false;
        if (Count.Aborted)
            return estimate;
        guess = estimate.Score - GuessMargin;
    }
    return Tests(own, opp, alpha, beta, guess);
}

// The score by null-window tests, the first at guess, each next around
// the bound the last one returned: every final difference is even, so the
// window (b - 1, b + 1) asks about b alone, and each test leaves the table
// ready for the next.
TEndgameResult TEndgameSearch::Tests(std::uint64_t own, std::uint64_t opp, int alpha, int beta, int guess) {
    if (beta - alpha <= 2)
        return Root(own, opp, alpha, beta);
    int lower = -64, upper = 64;
    TEndgameResult result;
    for (;;) {
        int b = std::clamp(guess, std::max(lower, alpha + 1), std::min(upper, beta - 1));
        b += b & 1 ? (b < upper ? 1 : -1) : 0;
        const TEndgameResult test = Root(own, opp, b - 1, b + 1);
        if (Count.Aborted)
            return test;
        if (test.Score >= b) {
            lower = test.Score;
            result.BestSquare = test.BestSquare;
        }
        if (test.Score <= b)
            upper = test.Score;
        if (lower >= upper || lower >= beta || upper <= alpha) {
            result.Score = lower >= beta ? lower : upper;
            // No test failed high when every move loses by 64: any move
            // (the last test's) reaches it.
            if ((upper <= alpha && lower < upper) || result.BestSquare == NoSquare)
                result.BestSquare = test.BestSquare;
            return result;
        }
        guess = test.Score;
    }
}

TEndgameResult TEndgameSearch::Root(std::uint64_t own, std::uint64_t opp, int alpha, int beta) {
    TEndgameResult result;
    const std::uint64_t moves = LegalMoves(own, opp);
    ++Count.Nodes;
    if (!moves) {
        if (!LegalMoves(opp, own)) {
            result.Score = FinalMargin(own, opp);
            return result;
        }
        result.Score = -Deep(opp, own, -beta, -alpha, true);
        result.BestSquare = PassSquare;
        return result;
    }
    const int empties = 64 - PopCount(own | opp);
    int hashMove = NoMove;
    if (TEndgameEntry entry; Hash.Find(own, opp, entry))
        hashMove = entry.Move;
    TOrderedMove list[32];
    const int n = SortMoves(own, opp, moves, hashMove, empties, list);
    const int alphaIn = alpha;
    int best = -65;
    for (int i = 0; i < n && !Count.Aborted; ++i) {
        if (i > 0 && Team) {
            Team->Split(*this, own, opp, list, i, n, alpha, beta, best, result.BestSquare);
            break;
        }
        const TOrderedMove& move = list[i];
        const int score = SearchChild(own, opp, move, i == 0, alpha, beta);
        if (Count.Aborted)
            break;
        if (score > best) {
            best = score;
            result.BestSquare = move.Square;
            if (best >= beta)
                break;
            alpha = std::max(alpha, best);
        }
    }
    result.Score = best;
    if (!Count.Aborted)
        Hash.Store(own, opp, empties, alphaIn, beta, best, result.BestSquare, Selective);
    return result;
}

TEndgameSolver::TEndgameSolver(std::size_t hashBytes, int threads)
    : Impl(std::make_unique<TImpl>(hashBytes, threads)) {}

TEndgameSolver::~TEndgameSolver() = default;

void TEndgameSolver::UseWeights(const TPatternWeights* weights) { Impl->Weights = weights; }

void TEndgameSolver::Clear() { Impl->Hash.Clear(); }

std::size_t TEndgameSolver::HashBytes() const { return Impl->Hash.Bytes(); }

int TEndgameSolver::Threads() const { return Impl->Threads; }

TEndgameResult TEndgameSolver::Solve(std::uint64_t own, std::uint64_t opp, int alpha, int beta,
                                     const std::atomic<bool>* stop) {
    TImpl& s = *Impl;
    TEndgameSearch search(s.Hash, s.Weights);
    search.Count.Start(stop);
    TEndgameResult result;
    if (s.Threads == 1) {
        result = search.Drive(own, opp, alpha, beta);
        result.Nodes = search.Count.Nodes;
    } else {
        // The helpers start here and are joined before the result is given.
        s.Hash.Share(true);
        TEndgameTeam team(s.Hash, s.Weights, stop, s.Threads - 1);
        search.Team = &team;
        result = search.Drive(own, opp, alpha, beta);
        result.Nodes = search.Count.Nodes + team.Finish();
        s.Hash.Share(false);
    }
    if (search.Count.Aborted) {
        result.Aborted = true;
        result.BestSquare = NoSquare;
        result.Score = 0;
    }
    return result;
}

}  // namespace ironwood
