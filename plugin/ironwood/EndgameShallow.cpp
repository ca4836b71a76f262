#include "plugin/ironwood/EndgameShallow.h"

#include "plugin/ironwood/EndgameLines.h"
#include "plugin/ironwood/EndgameRegions.h"

#include <algorithm>
#include <array>

namespace ironwood {

namespace {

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

// One empty square left, own to move: exact.
int Last1(TEndgameCounter& count, std::uint64_t own, std::uint64_t opp, int square) {
    ++count.Nodes;
    const int diff = 2 * PopCount(own) - 63;
    if (const int n = CountLastFlips(own, square))
        return diff + 2 * n + 1;
    ++count.Nodes;
    if (const int n = CountLastFlips(opp, square))
        return diff - 2 * n - 1;
    return diff > 0 ? diff + 1 : diff - 1;
}

// N empty squares left (2 to 4), in squares; own to move. Fail-soft.
template <int N>
int LastN(TEndgameCounter& count, std::uint64_t own, std::uint64_t opp, int alpha, int beta, const int* squares,
          bool passed) {
    ++count.Nodes;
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
            score = -Last1(count, childOwn, childOpp, rest[0]);
        else
            score = -LastN<N - 1>(count, childOwn, childOpp, -beta, -std::max(alpha, best), rest, false);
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
    return -LastN<N>(count, opp, own, -beta, -alpha, squares, true);
}

// 5 to ShallowEmpties empties. squares holds the n empties, X squares last;
// parity has bit q set while quadrant q holds an odd number of them, kept up
// move by move so that the order costs no counting.
int Shallow(TEndgameCounter& count, std::uint64_t own, std::uint64_t opp, int alpha, int beta, const int* squares,
            int n, unsigned parity, bool passed) {
    if (n == 4) {
        int ordered[4];
        OrderByParity(squares, 4, parity, ordered);
        return LastN<4>(count, own, opp, alpha, beta, ordered, passed);
    }
    ++count.Nodes;
    if (count.ShouldStop())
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
            const int score = -Shallow(count, opp ^ flips, own | flips | SquareBit(square), -beta,
                                       -std::max(alpha, best), rest, n - 1, parity ^ (1u << quadrant), false);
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
    return -Shallow(count, opp, own, -beta, -alpha, squares, n, parity, true);
}

}  // namespace

int SolveShallow(TEndgameCounter& count, std::uint64_t own, std::uint64_t opp, int alpha, int beta, bool passed) {
    const std::uint64_t empty = ~(own | opp);
    int squares[ShallowEmpties];
    int n = 0;
    for (std::uint64_t group : {empty & ~XSquares, empty & XSquares})
        for (; group; group = WithoutFirst(group))
            squares[n++] = FirstSquare(group);
    switch (n) {
    case 3:
        return LastN<3>(count, own, opp, alpha, beta, squares, passed);
    case 2:
        return LastN<2>(count, own, opp, alpha, beta, squares, passed);
    case 1:
        return Last1(count, own, opp, squares[0]);
    case 0:
        ++count.Nodes;
        return FinalMargin(own, opp);
    default:
        break;
    }
    unsigned parity = 0;
    for (int i = 0; i < n; ++i)
        parity ^= 1u << QuadrantOf(squares[i]);
    return Shallow(count, own, opp, alpha, beta, squares, n, parity, passed);
}

}  // namespace ironwood
