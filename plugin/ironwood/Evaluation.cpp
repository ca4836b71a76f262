#include "plugin/ironwood/Evaluation.h"

#include "plugin/ironwood/Bitboard.h"

#include <algorithm>
#include <array>

namespace ironwood {

namespace {

// The weights of one stage of the game. Early on mobility and keeping the
// corners out of the opponent's reach decide; late, material and parity
// take over.
struct TWeights {
    int Mobility, CornerMoves, Potential, Corners, XSquares, CSquares, Stable, Discs, Parity;
};

constexpr TWeights Opening{90, 100, 30, 700, 400, 120, 100, -10, 0};
constexpr TWeights Midgame{80, 100, 25, 800, 350, 100, 150, 0, 30};
constexpr TWeights Late{60, 60, 10, 600, 150, 40, 150, 40, 100};

constexpr int Blend(int from, int to, int step, int steps) { return from + (to - from) * step / steps; }

constexpr TWeights Blend(const TWeights& a, const TWeights& b, int step, int steps) {
    return {Blend(a.Mobility, b.Mobility, step, steps),     Blend(a.CornerMoves, b.CornerMoves, step, steps),
            Blend(a.Potential, b.Potential, step, steps),   Blend(a.Corners, b.Corners, step, steps),
            Blend(a.XSquares, b.XSquares, step, steps),     Blend(a.CSquares, b.CSquares, step, steps),
            Blend(a.Stable, b.Stable, step, steps),         Blend(a.Discs, b.Discs, step, steps),
            Blend(a.Parity, b.Parity, step, steps)};
}

// Per number of empty squares: the opening weights down to 44 empties, then
// a linear blend to the midgame ones at 30 and to the late ones at 14.
constexpr std::array<TWeights, 65> MakeStages() {
    std::array<TWeights, 65> stages{};
    for (int empties = 0; empties <= 64; ++empties) {
        if (empties >= 44)
            stages[std::size_t(empties)] = Opening;
        else if (empties >= 30)
            stages[std::size_t(empties)] = Blend(Midgame, Opening, empties - 30, 14);
        else if (empties >= 14)
            stages[std::size_t(empties)] = Blend(Late, Midgame, empties - 14, 16);
        else
            stages[std::size_t(empties)] = Late;
    }
    return stages;
}

constexpr std::array<TWeights, 65> Stages = MakeStages();

// The squares of each edge from one corner to the other.
constexpr int EdgeLines[4][8] = {{0, 1, 2, 3, 4, 5, 6, 7},
                                 {56, 57, 58, 59, 60, 61, 62, 63},
                                 {0, 8, 16, 24, 32, 40, 48, 56},
                                 {7, 15, 23, 31, 39, 47, 55, 63}};

constexpr std::uint64_t EdgeMask(const int (&line)[8]) {
    std::uint64_t mask = 0;
    for (int square : line)
        mask |= SquareBit(square);
    return mask;
}

// The X and C squares that matter while their corner is empty.
struct TCornerZone {
    int Corner;
    std::uint64_t X, C;
};
constexpr TCornerZone CornerZones[4] = {
    {0, SquareBit(9), SquareBit(1) | SquareBit(8)},
    {7, SquareBit(14), SquareBit(6) | SquareBit(15)},
    {56, SquareBit(49), SquareBit(57) | SquareBit(48)},
    {63, SquareBit(54), SquareBit(62) | SquareBit(55)},
};

}  // namespace

int FinalScore(std::uint64_t own, std::uint64_t opp) {
    const int ownDiscs = PopCount(own), oppDiscs = PopCount(opp);
    const int empties = 64 - ownDiscs - oppDiscs;
    int margin = ownDiscs - oppDiscs;
    if (margin > 0)
        margin += empties;
    else if (margin < 0)
        margin -= empties;
    return margin * DiscValue;
}

std::uint64_t StableEdgeDiscs(std::uint64_t set, std::uint64_t other) {
    const std::uint64_t taken = set | other;
    std::uint64_t stable = 0;
    for (const auto& line : EdgeLines) {
        const std::uint64_t edge = EdgeMask(line);
        if ((taken & edge) == edge) {
            // Edge discs turn only along their edge, and a full edge has no
            // square left to close a line from.
            stable |= set & edge;
            continue;
        }
        for (int i = 0; i < 8 && (set & SquareBit(line[i])); ++i)
            stable |= SquareBit(line[i]);
        for (int i = 7; i >= 0 && (set & SquareBit(line[i])); --i)
            stable |= SquareBit(line[i]);
    }
    return stable;
}

int Evaluate(std::uint64_t own, std::uint64_t opp) {
    const std::uint64_t ownMoves = LegalMoves(own, opp), oppMoves = LegalMoves(opp, own);
    if (!ownMoves && !oppMoves)
        return FinalScore(own, opp);
    const std::uint64_t empty = ~(own | opp);
    const int empties = PopCount(empty);
    const TWeights& w = Stages[std::size_t(empties)];

    std::uint64_t liveX = 0, liveC = 0;
    for (const TCornerZone& zone : CornerZones)
        if (empty & SquareBit(zone.Corner)) {
            liveX |= zone.X;
            liveC |= zone.C;
        }

    int score = 0;
    score += w.Mobility * (PopCount(ownMoves) - PopCount(oppMoves));
    score += w.CornerMoves * (PopCount(ownMoves & Corners) - PopCount(oppMoves & Corners));
    // Empty squares beside the opponent's discs are where we may come to
    // play later, and beside ours where the opponent may.
    score += w.Potential * (PopCount(Frontier(opp, empty)) - PopCount(Frontier(own, empty)));
    score += w.Corners * (PopCount(own & Corners) - PopCount(opp & Corners));
    score += w.XSquares * (PopCount(opp & liveX) - PopCount(own & liveX));
    score += w.CSquares * (PopCount(opp & liveC) - PopCount(own & liveC));
    score += w.Stable * (PopCount(StableEdgeDiscs(own, opp)) - PopCount(StableEdgeDiscs(opp, own)));
    score += w.Discs * (PopCount(own) - PopCount(opp));
    // With an odd number of empties the side to move expects the last move.
    if (empties & 1)
        score += w.Parity;
    else
        score -= w.Parity;
    return std::clamp(score, -MaxEvaluation, MaxEvaluation);
}

}  // namespace ironwood
