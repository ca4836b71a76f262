#include "plugin/ironwood/EndgameOrdering.h"

#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/EndgameHash.h"
#include "plugin/ironwood/EndgameRegions.h"
#include "plugin/ironwood/EndgameShallow.h"
#include "plugin/ironwood/Patterns.h"
#include "plugin/ironwood/PatternWeights.h"

#include <algorithm>

namespace ironwood {

namespace {

// Below this many empties the sort also favours moves into odd regions.
constexpr int ParityEmpties = 10;
// From this many empties on, moves are sorted by a one-ply look at a rough
// midgame score: worth its cost only high in the tree.
constexpr int SearchSortEmpties = 14;
// There, with fitted weights, the position reached is judged by a search of
// SortDepth(empties) plies, and what one reply of the opponent's costs in the
// sort, in the weights' hundredths of a disc, falls as that search sees
// further (measured on FFO #40-#49: 1.15 G nodes against 2.1 G with the
// judgement of the position reached alone and 5 discs a reply).
constexpr int ReplyWeights[3] = {500, 300, 200};
constexpr int MaxSortDepth = 4;

int SortDepth(int empties) { return std::clamp((empties - SearchSortEmpties) / 2, 0, MaxSortDepth); }

// FittedSearch with the pattern indices of (own, opp) kept move by move
// rather than read afresh at every leaf.
int FittedSearchFrom(TEndgameCounter& count, const TPatternWeights& weights, const TPatternState& state,
                     std::uint64_t own, std::uint64_t opp, int depth, int alpha, int beta) {
    ++count.Nodes;
    if (count.ShouldStop())
        return 0;
    if (depth == 0)
        return weights.Evaluate(state, 64 - PopCount(own | opp));
    std::uint64_t moves = LegalMoves(own, opp);
    if (!moves) {
        if (!LegalMoves(opp, own))
            return 100 * FinalMargin(own, opp);
        TPatternState passed = state;
        passed.AToMove = !passed.AToMove;
        return -FittedSearchFrom(count, weights, passed, opp, own, depth, -beta, -alpha);
    }
    int best = -1 << 20;
    for (; moves; moves = WithoutFirst(moves)) {
        const int square = FirstSquare(moves);
        const std::uint64_t flips = Flips(own, opp, square);
        TPatternState child = state;
        PlayOnPatterns(child, square, flips);
        const int score = -FittedSearchFrom(count, weights, child, opp ^ flips, own | flips | SquareBit(square),
                                            depth - 1, -beta, -std::max(alpha, best));
        if (score > best) {
            best = score;
            if (best >= beta)
                break;
        }
    }
    return best;
}

}  // namespace

int FittedSearch(TEndgameCounter& count, const TPatternWeights& weights, std::uint64_t own, std::uint64_t opp,
                 int depth, int alpha, int beta) {
    return FittedSearchFrom(count, weights, PatternStateOf(own, opp, true), own, opp, depth, alpha, beta);
}

namespace {

// A rough midgame score for own, for ordering moves far from the end when
// there are no fitted weights: mobility (corners twice), corners held, and
// the opponent's frontier.
int OrderingEval(std::uint64_t own, std::uint64_t opp) {
    const std::uint64_t mine = LegalMoves(own, opp), theirs = LegalMoves(opp, own);
    const std::uint64_t empty = ~(own | opp);
    // X squares next to an empty corner give it away.
    const std::uint64_t openX = (empty & SquareBit(0) ? SquareBit(9) : 0) | (empty & SquareBit(7) ? SquareBit(14) : 0) |
                                (empty & SquareBit(56) ? SquareBit(49) : 0) |
                                (empty & SquareBit(63) ? SquareBit(54) : 0);
    return 16 * (PopCount(mine) + PopCount(mine & Corners) - PopCount(theirs) - PopCount(theirs & Corners)) +
           48 * (PopCount(own & Corners) - PopCount(opp & Corners)) +
           2 * (PopCount(Frontier(opp, empty)) - PopCount(Frontier(own, empty))) -
           24 * (PopCount(own & openX) - PopCount(opp & openX));
}

int OrderingSearch(TEndgameCounter& count, std::uint64_t own, std::uint64_t opp, int depth, int alpha, int beta) {
    ++count.Nodes;
    if (depth == 0)
        return OrderingEval(own, opp);
    std::uint64_t moves = LegalMoves(own, opp);
    if (!moves)
        return -OrderingSearch(count, opp, own, depth - 1, -beta, -alpha);
    int best = -1 << 20;
    for (; moves; moves = WithoutFirst(moves)) {
        const int square = FirstSquare(moves);
        const std::uint64_t flips = Flips(own, opp, square);
        const int score = -OrderingSearch(count, opp ^ flips, own | flips | SquareBit(square), depth - 1, -beta,
                                          -std::max(alpha, best));
        if (score > best) {
            best = score;
            if (best >= beta)
                break;
        }
    }
    return best;
}

}  // namespace

// The table's move, then those that leave the opponent the fewest replies
// (corners counted twice) and the fewest empty squares beside our discs to
// come back through.
int OrderMoves(TEndgameCounter& count, const TPatternWeights* weights, const TEndgameHash* prefetch,
               std::uint64_t own, std::uint64_t opp, std::uint64_t moves, int hashMove, int empties,
               TOrderedMove* list) {
    const std::uint64_t odd = empties < ParityEmpties ? OddRegions(~(own | opp)) : 0;
    int n = 0;
    for (; moves; moves = WithoutFirst(moves)) {
        TOrderedMove& move = list[n++];
        move.Square = FirstSquare(moves);
        move.Flips = Flips(own, opp, move.Square);
        const std::uint64_t childOwn = opp ^ move.Flips, childOpp = own | move.Flips | SquareBit(move.Square);
        if (prefetch)
            prefetch->Prefetch(childOwn, childOpp);
        if (move.Square == hashMove) {
            move.Value = 1 << 30;
            continue;
        }
        if (empties >= SearchSortEmpties) {
            if (weights) {
                // The fitted judgement of the position reached, with the
                // opponent's replies still weighing: the fewer, the sooner a
                // cut (measured on FFO #40-#44: 20 % fewer nodes than either
                // alone).
                const int depth = SortDepth(empties);
                const std::uint64_t replies = LegalMoves(childOwn, childOpp);
                const int judged = depth ? FittedSearch(count, *weights, childOwn, childOpp, depth, -1 << 20, 1 << 20)
                                         : weights->Evaluate(childOwn, childOpp);
                move.Value = -judged - ReplyWeights[std::min(depth, 2)] * (PopCount(replies) + PopCount(replies & Corners));
            } else {
                move.Value = -OrderingSearch(count, childOwn, childOpp, 1, -1 << 20, 1 << 20);
            }
            continue;
        }
        const std::uint64_t replies = LegalMoves(childOwn, childOpp);
        move.Value = -16 * (PopCount(replies) + PopCount(replies & Corners)) +
                     (odd & SquareBit(move.Square) ? 8 : 0) + (Corners & SquareBit(move.Square) ? 4 : 0)
                     - 2 * PopCount(Frontier(childOpp, ~(childOwn | childOpp)));
    }
    std::sort(list, list + n, [](const TOrderedMove& a, const TOrderedMove& b) { return a.Value > b.Value; });
    return n;
}

}  // namespace ironwood
