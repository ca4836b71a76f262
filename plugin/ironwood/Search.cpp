/*
 * Runs an iterative-deepening alpha-beta search for one position. Run calls LeadRoot and Root once
 * per depth. Root calls SearchMove for each move, and SearchMove recurses into Pvs, which probes
 * the table, may try ProbCut, orders the moves, searches them and stores the result. Ply and Path
 * are shared by every call: SearchMove and Pvs's pass keep Path[Ply] equal to the pattern state of
 * the current node. Aborted latches once a stop flag is seen, and every caller checks it after
 * each child search, so the 0 returned on a stop never reaches a result or the table. Start must
 * run before any search.
 */
#include "plugin/ironwood/Search.h"

#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/BusyMoves.h"
#include "plugin/ironwood/Evaluation.h"
#include "plugin/ironwood/PatternWeights.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ironwood {

namespace {

// A square's worth for ordering when there is no time to look deeper:
// corners first, the squares that hand corners over last.
constexpr std::array<int, 64> SquareOrder = {
    100, -20, 10, 5,  5,  10, -20, 100,  //
    -20, -50, -2, -2, -2, -2, -50, -20,  //
    10,  -2,  1,  0,  0,  1,  -2,  10,   //
    5,   -2,  0,  0,  0,  0,  -2,  5,    //
    5,   -2,  0,  0,  0,  0,  -2,  5,    //
    10,  -2,  1,  0,  0,  1,  -2,  10,   //
    -20, -50, -2, -2, -2, -2, -50, -20,  //
    100, -20, 10, 5,  5,  10, -20, 100,
};

// Sorts the table's move first, provided every other key stays below 2^24 (16,777,216); the static
// keys are at most 100.
constexpr int HashMoveKey = 1 << 24;
// Below this depth ordering by the opponent's replies costs more than it saves.
constexpr int MobilityOrderDepth = 3;
// From this depth on, with fitted weights, moves are ordered by the
// evaluation of the position they lead to.
constexpr int EvaluationOrderDepth = 4;
// Nodes shallower than this neither probe nor store the table.
constexpr int MinTableDepth = 2;
// Hundredths of a disc: a last score of 200 gives the window (50, 350).
constexpr int AspirationWindow = 150;
// The analysis's window around each move's last score.
constexpr int MoveWindow = 100;
// In a parallel search, moves are put off or marked as taken from this
// depth on: below it a subtree costs less than the look-up.
constexpr int DeferDepth = 3;

// The key of the position after the move, with the opponent to move: the same key Pvs computes at
// that child. It is therefore the key the busy set is asked about and marked with.
std::uint64_t ChildKey(std::uint64_t own, std::uint64_t opp, int square, std::uint64_t flipped) {
    return PositionKey(opp & ~flipped, own | flipped | SquareBit(square));
}

}  // namespace

// Once either flag reads true, Aborted stays set and the loads are skipped. It is cleared only by
// Start, CancelWith and Help.
bool TSearch::Stopped() {
    // A relaxed load is a plain read on the machines we build for.
    if (!Aborted && ((Stop && Stop->load(std::memory_order_relaxed)) ||
                     (Cancel && Cancel->load(std::memory_order_relaxed))))
        Aborted = true;
    return Aborted;
}

// Every move gets its flips and a key, and the list is sorted with the highest key first. Mobility
// example: a square worth 10 that leaves 5 replies, one of them a corner, gets 10 - 320 - 128 =
// -438.
void TSearch::Order(std::uint64_t own, std::uint64_t opp, std::uint64_t moves, int hashMove, int depth,
                    TMoveList& list) const {
    list.Count = 0;
    for (; moves; moves = WithoutFirst(moves)) {
        const int square = FirstSquare(moves);
        TMove& move = list.Moves[list.Count++];
        move.Square = square;
        move.Flipped = Flips(own, opp, square);
        if (square == hashMove) {
            move.Key = HashMoveKey;
        } else if (Weights && depth >= EvaluationOrderDepth) {
            // A copy, so that the current node's state in Path stays unchanged.
            TPatternState child = Path[Ply];
            PlayOnPatterns(child, square, move.Flipped);
            const std::uint64_t newOwn = own | move.Flipped | SquareBit(square);
            const std::uint64_t newOpp = opp & ~move.Flipped;
            // Negated, since the child is scored for the opponent, who moves there.
            move.Key = -Weights->Evaluate(child, 64 - PopCount(newOwn | newOpp));
        } else if (depth >= MobilityOrderDepth) {
            // Fastest first: the fewer replies (and the fewer corners among
            // them) the opponent is left, the sooner the move cuts.
            const std::uint64_t newOwn = own | move.Flipped | SquareBit(square);
            const std::uint64_t newOpp = opp & ~move.Flipped;
            const std::uint64_t replies = LegalMoves(newOpp, newOwn);
            move.Key = SquareOrder[std::size_t(square)] - 64 * PopCount(replies) - 128 * PopCount(replies & Corners);
        } else {
            move.Key = SquareOrder[std::size_t(square)];
        }
    }
    std::sort(list.Moves, list.Moves + list.Count, [](const TMove& a, const TMove& b) { return a.Key > b.Key; });
}

// The score of move within (alpha, beta): the first move with the whole
// window, the others with a null window first and again only when they beat
// alpha.
int TSearch::SearchMove(std::uint64_t own, std::uint64_t opp, const TMove& move, int depth, int alpha, int beta,
                        bool first) {
    // The child is seen from the opponent's side, hence the swapped boards and the negated scores.
    // Path[Ply + 1] is filled only with weights, since only Leaf and Order read it then. Example:
    // with (10, 50), a later move is first tried on (10, 11); a score of 30 is searched again on
    // the full window.
    const std::uint64_t newOwn = own | move.Flipped | SquareBit(move.Square);
    const std::uint64_t newOpp = opp & ~move.Flipped;
    if (Weights) {
        Path[Ply + 1] = Path[Ply];
        PlayOnPatterns(Path[Ply + 1], move.Square, move.Flipped);
    }
    ++Ply;
    int score;
    if (first) {
        score = -Pvs(newOpp, newOwn, depth - 1, -beta, -alpha);
    } else {
        score = -Pvs(newOpp, newOwn, depth - 1, -alpha - 1, -alpha);
        // A score at or above beta already proves the cut, and one at or below alpha proves the
        // move is no better, so neither is searched again.
        if (score > alpha && score < beta)
            score = -Pvs(newOpp, newOwn, depth - 1, -beta, -alpha);
    }
    --Ply;
    return score;
}

// The weights score the pattern state at the current ply with its empty count; without weights,
// the bitboards are scored.
int TSearch::Leaf(std::uint64_t own, std::uint64_t opp) const {
    return Weights ? Weights->Evaluate(Path[Ply], 64 - PopCount(own | opp)) : Evaluate(own, opp);
}

// A thread sharing the busy set leaves the ageing to its team. Path[0] is the root's pattern
// state, and every later ply is derived from it.
void TSearch::Start(std::uint64_t own, std::uint64_t opp, const std::atomic<bool>* stop) {
    Stop = stop;
    Aborted = false;
    NodeCount = 0;
    if (!Busy)
        Table.NextAge();
    Ply = 0;
    if (Weights)
        Path[0] = PatternStateOf(own, opp, true);
}

// Negamax with scores for the side to move, in hundredths of a disc.
int TSearch::Pvs(std::uint64_t own, std::uint64_t opp, int depth, int alpha, int beta) {
    ++NodeCount;
    // The 0 is meaningless; callers check Aborted and drop it.
    if (Stopped())
        return 0;
    const std::uint64_t moves = LegalMoves(own, opp);
    if (!moves) {
        // A finished game is scored exactly, whatever the remaining depth.
        if (!LegalMoves(opp, own))
            return FinalScore(own, opp);
        // A pass keeps the same ply and depth and only flips the side to move in Path[Ply],
        // restoring it afterwards.
        Path[Ply].AToMove = !Path[Ply].AToMove;
        const int score = -Pvs(opp, own, depth, -beta, -alpha);
        Path[Ply].AToMove = !Path[Ply].AToMove;
        return score;
    }
    // Checked after the passes and finished games, so those are handled first even at the horizon.
    if (depth <= 0)
        return Leaf(own, opp);

    const std::uint64_t key = PositionKey(own, opp);
    int hashMove = -1;
    // A shallower entry still supplies its move for ordering. Its score is used only when the
    // entry is deep enough and its bound settles the window.
    if (depth >= MinTableDepth) {
        if (const std::optional<TTableEntry> entry = Table.Probe(key)) {
            hashMove = entry->Move;
            if (entry->Depth >= depth) {
                const int score = entry->Score;
                if (entry->Bound == TBound::Exact || (entry->Bound == TBound::Lower && score >= beta) ||
                    (entry->Bound == TBound::Upper && score <= alpha))
                    return score;
            }
        }
    }

    // Selective is set only with weights (UseProbCut).
    if (Selective && depth >= ProbCutMinDepth) {
        int score;
        if (ProbCut(own, opp, depth, alpha, beta, score))
            return score;
    }

    TMoveList list;
    Order(own, opp, moves, hashMove, depth, list);
    // Kept so that the bound stored at the end is judged against the window as it was given.
    const int originalAlpha = alpha;
    int best = -Infinity, bestSquare = -1;
    // True on a cut-off.
    const auto take = [&](int score, int square) {
        if (score > best) {
            best = score;
            bestSquare = square;
            if (score > alpha) {
                alpha = score;
                return alpha >= beta;
            }
        }
        return false;
    };
    // Once take reports a cut, the loops below stop.
    bool cut = false;
    // Without a busy set, or below DeferDepth, the moves are searched in order.
    if (!Busy || depth < DeferDepth) {
        for (int i = 0; i < list.Count && !cut; ++i) {
            const int score = SearchMove(own, opp, list.Moves[i], depth, alpha, beta, i == 0);
            if (Aborted)
                return 0;
            cut = take(score, list.Moves[i].Square);
        }
    } else {
        // The moves other threads are on go last, when they may be in the
        // table already.
        int deferred[64], deferredCount = 0;
        for (int i = 0; i < list.Count && !cut; ++i) {
            const TMove& move = list.Moves[i];
            const std::uint64_t child = ChildKey(own, opp, move.Square, move.Flipped);
            // The first move is never put off, so the principal move is always searched here with
            // the full window.
            if (i > 0 && Busy->Busy(child)) {
                deferred[deferredCount++] = i;
                continue;
            }
            // Marked for the length of its search, so that other threads put it off meanwhile.
            Busy->Mark(child);
            const int score = SearchMove(own, opp, move, depth, alpha, beta, i == 0);
            Busy->Unmark(child);
            if (Aborted)
                return 0;
            cut = take(score, move.Square);
        }
        for (int k = 0; k < deferredCount && !cut; ++k) {
            const TMove& move = list.Moves[deferred[k]];
            // Never first: the first move is never deferred, so it has already been searched.
            const int score = SearchMove(own, opp, move, depth, alpha, beta, false);
            if (Aborted)
                return 0;
            cut = take(score, move.Square);
        }
    }
    // Reached only without an abort. Example: with original alpha 0 and beta 100, a best score of
    // -20 is stored as Upper, and with no move, since a fail-low gives no reliable best move.
    if (depth >= MinTableDepth) {
        const TBound bound = best <= originalAlpha ? TBound::Upper : best >= beta ? TBound::Lower : TBound::Exact;
        Table.Store(key, depth, best, bound, bound == TBound::Upper ? -1 : bestSquare);
    }
    return best;
}

bool TSearch::ProbCut(std::uint64_t own, std::uint64_t opp, int depth, int alpha, int beta, int& score) {
    // A search at least as deep as the empty squares reaches the end of the game.
    const int empties = 64 - PopCount(own | opp);
    // A search that reaches the end of the game is all but exact: no guess.
    if (depth >= empties)
        return false;
    const TProbCutFit& fit = Selective->Fit(depth, empties);
    if (!fit.Usable())
        return false;
    const int shallow = ProbCutShallowDepth(depth);
    const float margin = Selective->Threshold * fit.Sigma;
    // Beyond a full board's margin no score can reach: no use trying.
    constexpr int Reach = 64 * DiscValue;
    if (beta < Reach) {
        // A·v + B >= beta + margin.
        const int bound = int(std::ceil((float(beta) + margin - fit.B) / fit.A));
        if (bound < Reach && Pvs(own, opp, shallow, bound - 1, bound) >= bound) {
            // A bound, not an exact score. On an abort, true with 0 makes Pvs return at once, and
            // its caller then sees Aborted.
            score = Aborted ? 0 : beta;
            return true;
        }
        if (Aborted) {
            score = 0;
            return true;
        }
    }
    if (alpha > -Reach) {
        // A·v + B <= alpha - margin.
        const int bound = int(std::floor((float(alpha) - margin - fit.B) / fit.A));
        if (bound > -Reach && Pvs(own, opp, shallow, bound, bound + 1) <= bound) {
            score = Aborted ? 0 : alpha;
            return true;
        }
        if (Aborted) {
            score = 0;
            return true;
        }
    }
    return false;
}

// defer: put off the moves after the first that other threads are on (a
// helper's root); the leading thread keeps the order, so that of moves
// scoring alike the same one is chosen however many threads search.
int TSearch::Root(std::uint64_t own, std::uint64_t opp, int depth, int alpha, int beta, int& bestSquare,
                  bool defer) {
    // Pvs's move loop without table or ProbCut, and it reports the best square. The given
    // bestSquare is ordered first, and ordering runs at least at MobilityOrderDepth.
    ++NodeCount;
    TMoveList list;
    Order(own, opp, LegalMoves(own, opp), bestSquare, std::max(depth, MobilityOrderDepth), list);
    int best = -Infinity;
    const bool share = Busy && depth >= DeferDepth;
    int deferred[64], deferredCount = 0;
    bool cut = false;
    // Pass 0 searches all moves, putting busy ones off when defer is set. Pass 1 searches the
    // moves put off.
    for (int pass = 0; pass < 2 && !cut; ++pass) {
        const int count = pass == 0 ? list.Count : deferredCount;
        for (int k = 0; k < count && !cut; ++k) {
            const int i = pass == 0 ? k : deferred[k];
            const TMove& move = list.Moves[i];
            const std::uint64_t child = share ? ChildKey(own, opp, move.Square, move.Flipped) : 0;
            if (share && pass == 0 && defer && i > 0 && Busy->Busy(child)) {
                deferred[deferredCount++] = i;
                continue;
            }
            if (share)
                Busy->Mark(child);
            // Only the first move in order gets the full window, even when it comes in pass 1.
            const int score = SearchMove(own, opp, move, depth, alpha, beta, i == 0);
            if (share)
                Busy->Unmark(child);
            if (Aborted)
                return 0;
            if (score > best) {
                best = score;
                // A move that only fails low keeps the earlier choice.
                if (score > alpha || i == 0)
                    bestSquare = move.Square;
                if (score > alpha) {
                    alpha = score;
                    cut = alpha >= beta;
                }
            }
        }
    }
    return best;
}

// The helpers get the same job before the lead searches it. End stops them and waits, so no helper
// is still running when this returns; their work reaches only the table.
int TSearch::LeadRoot(std::uint64_t own, std::uint64_t opp, int depth, int alpha, int beta, int& bestSquare) {
    if (!Helpers)
        return Root(own, opp, depth, alpha, beta, bestSquare);
    Helpers->Begin(TRootJob{own, opp, depth, alpha, beta, bestSquare});
    const int score = Root(own, opp, depth, alpha, beta, bestSquare);
    Helpers->End();
    return score;
}

void TSearch::Help(const TRootJob& job) {
    // Cleared, since the cancel of the previous job may have set it.
    Aborted = false;
    // A copy, so that the job stays unchanged; the score and square are discarded.
    int square = job.Square;
    Root(job.Own, job.Opp, job.Depth, job.Alpha, job.Beta, square, true);
}

TSearchResult TSearch::Run(std::uint64_t own, std::uint64_t opp, const TSearchLimits& limits) {
    Start(own, opp, limits.Stop);
    UseProbCut(limits.ProbCut);

    TSearchResult result;
    {
        TMoveList list;
        // A legal move chosen before any search, so the result names one even when stopped at
        // once. At least one legal move must exist, as Moves[0] is read unconditionally.
        Order(own, opp, LegalMoves(own, opp), -1, MobilityOrderDepth, list);
        result.Square = list.Moves[0].Square;
    }
    const int empties = 64 - PopCount(own | opp);
    // Example: MaxDepth 20 with 12 empty squares searches at most 12 plies.
    const int maxDepth = std::clamp(limits.MaxDepth, 1, empties);
    int square = result.Square;
    for (int depth = 1; depth <= maxDepth; ++depth) {
        // Time is checked only between iterations; depth 1 always runs.
        if (depth > 1 && std::chrono::steady_clock::now() >= limits.NewIterationBefore)
            break;
        int score;
        // No earlier score exists to centre a window on.
        if (depth <= 2) {
            score = LeadRoot(own, opp, depth, -Infinity, Infinity, square);
        } else {
            int alpha = result.Score - AspirationWindow, beta = result.Score + AspirationWindow;
            for (;;) {
                const int previous = square;
                score = LeadRoot(own, opp, depth, alpha, beta, square);
                if (Aborted)
                    break;
                // On a fail-low, Root may have replaced the square with the first move's, so the
                // earlier one comes back. Example: last score 200, window (50, 350), score 40:
                // retried on (-Infinity, 350).
                if (score <= alpha) {
                    alpha = -Infinity;
                    square = previous;
                } else if (score >= beta) {
                    beta = Infinity;
                } else {
                    break;
                }
            }
        }
        // An abandoned iteration is dropped; the result keeps the last finished one.
        if (Aborted)
            break;
        result.Square = square;
        result.Score = score;
        result.Depth = depth;
    }
    result.Nodes = NodeCount;
    return result;
}

std::vector<TScoredMove> TSearch::ScoreMoves(std::uint64_t own, std::uint64_t opp, int depth,
                                             const std::atomic<bool>* stop) {
    Start(own, opp, stop);
    std::vector<TScoredMove> scored;
    for (std::uint64_t moves = LegalMoves(own, opp); moves; moves = WithoutFirst(moves)) {
        const int square = FirstSquare(moves);
        const TMove move{square, Flips(own, opp, square), 0};
        // The full window on every move makes each score exact, not a bound. The moves come in
        // bitboard order.
        const int score = SearchMove(own, opp, move, depth, -Infinity, Infinity, true);
        if (Aborted)
            return {};
        scored.push_back({square, score});
    }
    return scored;
}

std::vector<TScoredMove> TSearch::ScoreEveryMove(std::uint64_t own, std::uint64_t opp, int depth,
                                                 const std::vector<TScoredMove>& guesses,
                                                 const std::atomic<bool>* stop) {
    Start(own, opp, stop);
    std::vector<TScoredMove> scored;
    scored.reserve(guesses.size());
    for (const TScoredMove& guess : guesses) {
        int score;
        // One stopped move empties the whole result.
        if (!ScoreGuess(own, opp, depth, guess, score))
            return {};
        scored.push_back({guess.Square, score});
    }
    return scored;
}

bool TSearch::ScoreGuess(std::uint64_t own, std::uint64_t opp, int depth, const TScoredMove& guess, int& score) {
    const TMove move{guess.Square, Flips(own, opp, guess.Square), 0};
    // Each failure widens only the side it crossed, so there are at most three searches. Example:
    // guess 50 gives (-50, 150); a score of 160 retries on (-50, Infinity).
    int alpha = guess.Score - MoveWindow, beta = guess.Score + MoveWindow;
    for (;;) {
        score = SearchMove(own, opp, move, depth, alpha, beta, true);
        if (Aborted)
            return false;
        if (score <= alpha && alpha > -Infinity)
            alpha = -Infinity;
        else if (score >= beta && beta < Infinity)
            beta = Infinity;
        else
            return true;
    }
}

}  // namespace ironwood
