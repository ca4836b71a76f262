#include "plugin/ironwood/Endgame.h"

#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/EndgameHash.h"
#include "plugin/ironwood/EndgameLines.h"
#include "plugin/ironwood/EndgameRegions.h"
#include "plugin/ironwood/PatternWeights.h"

#include <algorithm>
#include <array>

namespace ironwood {

namespace {

// From this many empties down the search runs without the table and without
// sorting moves: the bookkeeping would cost more than it saves.
constexpr int ShallowEmpties = 6;
// From this many empties up, positions go into the table.
constexpr int HashEmpties = 8;
// Below this many empties the sort also favours moves into odd regions.
constexpr int ParityEmpties = 10;
// From this many empties on, moves are sorted by a one-ply look at a rough
// midgame score: worth its cost only high in the tree.
constexpr int SearchSortEmpties = 14;
// There, with fitted weights, what one reply of the opponent's costs in the
// sort, in the weights' hundredths of a disc.
constexpr int ReplyWeight = 500;
// From this many empties on, the table is asked about every reply before
// the first is searched.
constexpr int EtcEmpties = 10;
// The selective pass before an exact search: from SelectiveEmpties up it
// searches only the first SelectiveMoves moves of the sorted list, from
// WideSelectiveEmpties up the first WideSelectiveMoves. Its score is the first
// guess of the exact tests, and the moves it leaves in the table start their
// sorting well. On FFO #40-#49 its guesses fell within 6 of the true score,
// mostly within 2, for a few percent of the exact search's nodes.
constexpr int SelectiveEmpties = 10;
constexpr int SelectiveMoves = 4;
constexpr int WideSelectiveEmpties = 18;
constexpr int WideSelectiveMoves = 7;
// Below this many empties at the root the exact search is cheap enough alone.
constexpr int PrepassEmpties = 18;
// The exact tests start this far below the guess: a test above the true
// score must refute every move and costs several times one below it.
constexpr int GuessMargin = 2;
constexpr int NodesBetweenStopChecks = 4096;
constexpr std::uint8_t NoMove = 0xFF;

// The eight squares around each square.
struct TNeighbours {
    std::array<std::uint64_t, 64> Of{};
};

constexpr TNeighbours MakeNeighbours() {
    TNeighbours n;
    for (int square = 0; square < 64; ++square)
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const int row = square / 8 + dr, column = square % 8 + dc;
                if ((dr || dc) && row >= 0 && row < 8 && column >= 0 && column < 8)
                    n.Of[std::size_t(square)] |= SquareBit(row * 8 + column);
            }
    return n;
}

constexpr TNeighbours Neighbours = MakeNeighbours();

// The discs own turns over at square, or 0; the cheap test first, since most
// empty squares late in the game touch no opponent disc in some lines.
inline std::uint64_t FlipsIfAny(std::uint64_t own, std::uint64_t opp, int square) {
    return Neighbours.Of[std::size_t(square)] & opp ? Flips(own, opp, square) : 0;
}

// The final difference when the game stops here: empties go to the winner.
inline int FinalMargin(std::uint64_t own, std::uint64_t opp) {
    const int mine = PopCount(own), theirs = PopCount(opp), empties = 64 - mine - theirs;
    return mine > theirs ? mine - theirs + empties : mine < theirs ? mine - theirs - empties : 0;
}

struct TMove {
    int Square;
    std::uint64_t Flips;
    int Value;
};

}  // namespace

struct TEndgameSolver::TImpl {
    explicit TImpl(std::size_t bytes) : Hash(bytes) {}

    const TPatternWeights* Weights = nullptr;
    TEndgameHash Hash;
    const std::atomic<bool>* Stop = nullptr;
    std::uint64_t Nodes = 0;
    std::uint64_t NextStopCheck = 0;
    bool Aborted = false;
    // In the selective pass, which skips the moves sorted last.
    bool Selective = false;

    bool ShouldStop() {
        if (Nodes >= NextStopCheck) {
            NextStopCheck = Nodes + NodesBetweenStopChecks;
            if (Stop && Stop->load(std::memory_order_relaxed))
                Aborted = true;
        }
        return Aborted;
    }

    // A rough midgame score for own, for ordering moves far from the end
    // when there are no fitted weights: mobility (corners twice), corners
    // held, and the opponent's frontier.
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

    int OrderingSearch(std::uint64_t own, std::uint64_t opp, int depth, int alpha, int beta) {
        ++Nodes;
        if (depth == 0)
            return OrderingEval(own, opp);
        std::uint64_t moves = LegalMoves(own, opp);
        if (!moves)
            return -OrderingSearch(opp, own, depth - 1, -beta, -alpha);
        int best = -1 << 20;
        for (; moves; moves = WithoutFirst(moves)) {
            const int square = FirstSquare(moves);
            const std::uint64_t flips = Flips(own, opp, square);
            const int score = -OrderingSearch(opp ^ flips, own | flips | SquareBit(square), depth - 1, -beta, -std::max(alpha, best));
            if (score > best) {
                best = score;
                if (best >= beta)
                    break;
            }
        }
        return best;
    }

    // One empty square left, own to move: exact.
    int Last1(std::uint64_t own, std::uint64_t opp, int square) {
        ++Nodes;
        const int diff = 2 * PopCount(own) - 63;
        if (const int n = CountLastFlips(own, square))
            return diff + 2 * n + 1;
        ++Nodes;
        if (const int n = CountLastFlips(opp, square))
            return diff - 2 * n - 1;
        return diff > 0 ? diff + 1 : diff - 1;
    }

    // N empty squares left (2 to 4), in squares; own to move. Fail-soft.
    template <int N>
    int LastN(std::uint64_t own, std::uint64_t opp, int alpha, int beta, const int* squares, bool passed) {
        ++Nodes;
        int best = -65;
        for (int i = 0; i < N; ++i) {
            const std::uint64_t flips = FlipsIfAny(own, opp, squares[i]);
            if (!flips)
                continue;
            int rest[N - 1 > 0 ? N - 1 : 1];
            for (int j = 0, k = 0; j < N; ++j)
                if (j != i)
                    rest[k++] = squares[j];
            const std::uint64_t childOwn = opp ^ flips, childOpp = own | flips | SquareBit(squares[i]);
            int score;
            if constexpr (N == 2)
                score = -Last1(childOwn, childOpp, rest[0]);
            else
                score = -LastN<N - 1>(childOwn, childOpp, -beta, -std::max(alpha, best), rest, false);
            if (score > best) {
                best = score;
                if (best >= beta)
                    return best;
            }
        }
        if (best > -65)
            return best;
        if (passed)
            return FinalMargin(own, opp);
        return -LastN<N>(opp, own, -beta, -alpha, squares, true);
    }

    // 5 to ShallowEmpties empties, no table. squares holds the n empties, X
    // squares last; parity has bit q set while quadrant q holds an odd number
    // of them, kept up move by move so that the order costs no counting.
    int Shallow(std::uint64_t own, std::uint64_t opp, int alpha, int beta, const int* squares, int n, unsigned parity,
                bool passed) {
        if (n == 4) {
            int ordered[4];
            OrderByParity(squares, 4, parity, ordered);
            return LastN<4>(own, opp, alpha, beta, ordered, passed);
        }
        ++Nodes;
        if (ShouldStop())
            return 0;
        int best = -65;
        // Odd quadrants first, then the rest.
        for (unsigned wantOdd = 1;; wantOdd = 0) {
            for (int i = 0; i < n; ++i) {
                const int square = squares[i];
                const unsigned quadrant = QuadrantOf(square);
                if ((parity >> quadrant & 1) != wantOdd)
                    continue;
                const std::uint64_t flips = FlipsIfAny(own, opp, square);
                if (!flips)
                    continue;
                int rest[ShallowEmpties];
                for (int j = 0, k = 0; j < n; ++j)
                    if (j != i)
                        rest[k++] = squares[j];
                const int score = -Shallow(opp ^ flips, own | flips | SquareBit(square), -beta, -std::max(alpha, best),
                                           rest, n - 1, parity ^ (1u << quadrant), false);
                if (score > best) {
                    best = score;
                    if (best >= beta)
                        return best;
                }
            }
            if (!wantOdd)
                break;
        }
        if (best > -65)
            return best;
        if (passed)
            return FinalMargin(own, opp);
        return -Shallow(opp, own, -beta, -alpha, squares, n, parity, true);
    }

    // The entry to Shallow from a position with at most ShallowEmpties empties.
    int ShallowFrom(std::uint64_t own, std::uint64_t opp, int alpha, int beta, bool passed) {
        const std::uint64_t empty = ~(own | opp);
        int squares[ShallowEmpties];
        int n = 0;
        for (std::uint64_t group : {empty & ~XSquares, empty & XSquares})
            for (; group; group = WithoutFirst(group))
                squares[n++] = FirstSquare(group);
        switch (n) {
        case 3:
            return LastN<3>(own, opp, alpha, beta, squares, passed);
        case 2:
            return LastN<2>(own, opp, alpha, beta, squares, passed);
        case 1:
            return Last1(own, opp, squares[0]);
        case 0:
            ++Nodes;
            return FinalMargin(own, opp);
        default:
            break;
        }
        unsigned parity = 0;
        for (int i = 0; i < n; ++i)
            parity ^= 1u << QuadrantOf(squares[i]);
        return Shallow(own, opp, alpha, beta, squares, n, parity, passed);
    }

    // Above ShallowEmpties: the table, stability cut-offs, fastest first.
    int Deep(std::uint64_t own, std::uint64_t opp, int alpha, int beta, bool passed) {
        const int empties = 64 - PopCount(own | opp);
        if (empties <= ShallowEmpties)
            return ShallowFrom(own, opp, alpha, beta, passed);
        ++Nodes;
        if (ShouldStop())
            return 0;

        // The opponent's stable discs stay theirs: own ends with at most the rest.
        if (64 - 2 * PopCount(opp) <= alpha) {
            const int ceiling = 64 - 2 * PopCount(StableDiscs(opp, own | opp));
            if (ceiling <= alpha)
                return ceiling;
            beta = std::min(beta, ceiling);
        }

        int hashMove = NoMove;
        const TEndgameEntry* entry = empties >= HashEmpties ? Hash.Find(own, opp) : nullptr;
        if (entry) {
            hashMove = entry->Move;
            // A selective entry's bounds hold only for another selective search.
            if (Selective || !entry->Selective()) {
                if (entry->Lower >= beta)
                    return entry->Lower;
                if (entry->Upper <= alpha)
                    return entry->Upper;
                if (entry->Lower == entry->Upper)
                    return entry->Lower;
                alpha = std::max(alpha, int(entry->Lower));
                beta = std::min(beta, int(entry->Upper));
            }
        }

        std::uint64_t moves = LegalMoves(own, opp);
        if (!moves) {
            if (passed)
                return FinalMargin(own, opp);
            return -Deep(opp, own, -beta, -alpha, true);
        }

        TMove list[32];
        int n = SortMoves(own, opp, moves, hashMove, empties, list);
        // A reply already known to refute beta ends the search here.
        if (empties >= EtcEmpties)
            for (int i = 0; i < n; ++i)
                if (const TEndgameEntry* child = Hash.Find(opp ^ list[i].Flips, own | list[i].Flips | SquareBit(list[i].Square));
                    child && (Selective || !child->Selective()) && -child->Upper >= beta)
                    return -child->Upper;
        if (Selective && empties >= SelectiveEmpties)
            n = std::min(n, empties >= WideSelectiveEmpties ? WideSelectiveMoves : SelectiveMoves);
        const int alphaIn = alpha;
        int best = -65, bestMove = NoMove;
        for (int i = 0; i < n; ++i) {
            const int score = SearchChild(own, opp, list[i], i == 0, alpha, beta);
            if (Aborted)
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

    // The score of move for own within (alpha, beta): the first move with the
    // whole window, the others first with a null window at alpha, searched
    // again only when they beat it.
    int SearchChild(std::uint64_t own, std::uint64_t opp, const TMove& move, bool first, int alpha, int beta) {
        const std::uint64_t childOwn = opp ^ move.Flips, childOpp = own | move.Flips | SquareBit(move.Square);
        if (first)
            return -Deep(childOwn, childOpp, -beta, -alpha, false);
        const int score = -Deep(childOwn, childOpp, -alpha - 1, -alpha, false);
        if (score > alpha && score < beta && !Aborted)
            return -Deep(childOwn, childOpp, -beta, -score, false);
        return score;
    }

    // The moves in the order to try them: the table's move, then those that
    // leave the opponent the fewest replies (corners counted twice) and the
    // fewest empty squares beside our discs to come back through.
    int SortMoves(std::uint64_t own, std::uint64_t opp, std::uint64_t moves, int hashMove, int empties, TMove* list) {
        const std::uint64_t odd = empties < ParityEmpties ? OddRegions(~(own | opp)) : 0;
        int n = 0;
        for (; moves; moves = WithoutFirst(moves)) {
            TMove& move = list[n++];
            move.Square = FirstSquare(moves);
            move.Flips = Flips(own, opp, move.Square);
            const std::uint64_t childOwn = opp ^ move.Flips, childOpp = own | move.Flips | SquareBit(move.Square);
            // The child is searched soon: its bucket can be on its way.
            if (empties > HashEmpties)
                Hash.Prefetch(childOwn, childOpp);
            if (move.Square == hashMove) {
                move.Value = 1 << 30;
                continue;
            }
            if (empties >= SearchSortEmpties) {
                if (Weights) {
                    // The fitted judgement of the position reached, with the
                    // opponent's replies still weighing most: the fewer, the
                    // sooner a cut (measured on FFO #40-#44: 20 % fewer
                    // nodes than either alone).
                    const std::uint64_t replies = LegalMoves(childOwn, childOpp);
                    move.Value = -Weights->Evaluate(childOwn, childOpp) -
                                 ReplyWeight * (PopCount(replies) + PopCount(replies & Corners));
                } else {
                    move.Value = -OrderingSearch(childOwn, childOpp, 1, -1 << 20, 1 << 20);
                }
                continue;
            }
            const std::uint64_t replies = LegalMoves(childOwn, childOpp);
            move.Value = -16 * (PopCount(replies) + PopCount(replies & Corners)) +
                         (odd & SquareBit(move.Square) ? 8 : 0) + (Corners & SquareBit(move.Square) ? 4 : 0)
                         - 2 * PopCount(Frontier(childOpp, ~(childOwn | childOpp)));
        }
        std::sort(list, list + n, [](const TMove& a, const TMove& b) { return a.Value > b.Value; });
        return n;
    }

    // Before the exact search of a position far from the end, a selective
    // pass gives the first guess and fills the table with moves that did well.
    TEndgameResult Drive(std::uint64_t own, std::uint64_t opp, int alpha, int beta) {
        int guess = 0;
        if (64 - PopCount(own | opp) >= PrepassEmpties) {
            Selective = true;
            const TEndgameResult estimate = Tests(own, opp, -64, 64, 0);
            Selective = false;
            if (Aborted)
                return estimate;
            guess = estimate.Score - GuessMargin;
        }
        return Tests(own, opp, alpha, beta, guess);
    }

    // The score by null-window tests, the first at guess, each next around
    // the bound the last one returned: every final difference is even, so the
    // window (b - 1, b + 1) asks about b alone, and each test leaves the table
    // ready for the next.
    TEndgameResult Tests(std::uint64_t own, std::uint64_t opp, int alpha, int beta, int guess) {
        if (beta - alpha <= 2)
            return Root(own, opp, alpha, beta);
        int lower = -64, upper = 64;
        TEndgameResult result;
        for (;;) {
            int b = std::clamp(guess, std::max(lower, alpha + 1), std::min(upper, beta - 1));
            b += b & 1 ? (b < upper ? 1 : -1) : 0;
            const TEndgameResult test = Root(own, opp, b - 1, b + 1);
            if (Aborted)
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

    TEndgameResult Root(std::uint64_t own, std::uint64_t opp, int alpha, int beta) {
        TEndgameResult result;
        const std::uint64_t moves = LegalMoves(own, opp);
        ++Nodes;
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
        if (const TEndgameEntry* entry = Hash.Find(own, opp))
            hashMove = entry->Move;
        TMove list[32];
        const int n = SortMoves(own, opp, moves, hashMove, empties, list);
        const int alphaIn = alpha;
        int best = -65;
        for (int i = 0; i < n && !Aborted; ++i) {
            const TMove& move = list[i];
            const int score = SearchChild(own, opp, move, i == 0, alpha, beta);
            if (Aborted)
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
        if (!Aborted)
            Hash.Store(own, opp, empties, alphaIn, beta, best, result.BestSquare, Selective);
        return result;
    }
};

TEndgameSolver::TEndgameSolver(std::size_t hashBytes) : Impl(std::make_unique<TImpl>(hashBytes)) {}

TEndgameSolver::~TEndgameSolver() = default;

void TEndgameSolver::UseWeights(const TPatternWeights* weights) { Impl->Weights = weights; }

void TEndgameSolver::Clear() { Impl->Hash.Clear(); }

std::size_t TEndgameSolver::HashBytes() const { return Impl->Hash.Bytes(); }

TEndgameResult TEndgameSolver::Solve(std::uint64_t own, std::uint64_t opp, int alpha, int beta,
                                     const std::atomic<bool>* stop) {
    TImpl& s = *Impl;
    s.Stop = stop;
    s.Nodes = 0;
    s.NextStopCheck = 0;
    s.Aborted = false;
    TEndgameResult result = s.Drive(own, opp, alpha, beta);
    result.Nodes = s.Nodes;
    if (s.Aborted) {
        result.Aborted = true;
        result.BestSquare = NoSquare;
        result.Score = 0;
    }
    return result;
}

}  // namespace ironwood
