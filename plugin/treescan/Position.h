#pragma once
// Treescan's own position: one 64-bit mask of discs per colour, bit
// row * 8 + column. Move generation here is the hot core of the tree
// builder, so it is branch-light and inlined.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace treescan {

using Bits = std::uint64_t;

// The cell values the host uses; the side that moves at ply p is p & 1.
enum Colour : std::uint8_t { Black = 0, White = 1, Empty = 2 };

constexpr Colour Other(Colour colour) { return colour == White ? Black : White; }
constexpr Colour ColourOfPly(int ply) { return Colour(ply & 1); }
constexpr Bits SquareBit(int square) { return Bits{1} << square; }

struct Position {
    std::array<Bits, 2> Discs{};  // indexed by Colour

    // Cells holding 0 are Black, 1 White; any other value counts as empty.
    static Position FromBoard(const std::uint8_t* cells);
    void ToBoard(std::uint8_t* cells) const;
    Colour Cell(int square) const;
    bool operator==(const Position&) const = default;
};

Position StartPosition();

// Directions in the order the flip lists are stored: (row step, column step)
// (+1,0) (-1,0) (0,+1) (0,-1) (+1,+1) (-1,-1) (+1,-1) (-1,+1). The even ones
// step to higher square indices, the odd ones to lower.
constexpr int DirectionCount = 8;
constexpr std::array<std::array<int, 2>, DirectionCount> Directions{
    {{+1, 0}, {-1, 0}, {0, +1}, {0, -1}, {+1, +1}, {-1, -1}, {+1, -1}, {-1, +1}}};

// Rays[square][d]: every square beyond square in direction d, to the edge.
using RayTable = std::array<std::array<Bits, DirectionCount>, 64>;
constexpr RayTable MakeRays() {
    RayTable rays{};
    for (int square = 0; square < 64; ++square)
        for (int d = 0; d < DirectionCount; ++d) {
            int row = square / 8 + Directions[d][0], column = square % 8 + Directions[d][1];
            for (; row >= 0 && row < 8 && column >= 0 && column < 8;
                 row += Directions[d][0], column += Directions[d][1])
                rays[square][d] |= SquareBit(row * 8 + column);
        }
    return rays;
}
inline constexpr RayTable Rays = MakeRays();

// The legal moves split by the direction in which they flip: ByDirection[d]
// holds the squares from which a run of opponent discs in direction d ends
// at a disc of own. Returns their union, the legal moves.
struct MovesByDirection {
    std::array<Bits, DirectionCount> ByDirection;
};
inline Bits LegalMoves(Bits own, Bits opp, MovesByDirection& moves) {
    const Bits empty = ~(own | opp);
    const Bits inner = opp & 0x7E7E7E7E7E7E7E7EULL;  // runs crossing no edge column
    // From the discs of own back against the direction through runs of
    // opponent discs, to the empty square before them: `up` finds moves
    // that flip towards higher squares, `down` towards lower ones.
    auto up = [&](int shift, Bits runs) {
        Bits t = runs & (own >> shift);
        for (int i = 0; i < 5; ++i) t |= runs & (t >> shift);
        return empty & (t >> shift);
    };
    auto down = [&](int shift, Bits runs) {
        Bits t = runs & (own << shift);
        for (int i = 0; i < 5; ++i) t |= runs & (t << shift);
        return empty & (t << shift);
    };
    moves.ByDirection = {up(8, opp), down(8, opp), up(1, inner), down(1, inner),
                         up(9, inner), down(9, inner), up(7, inner), down(7, inner)};
    Bits all = 0;
    for (Bits m : moves.ByDirection) all |= m;
    return all;
}

// Squares where the side owning `own` may place a disc.
inline Bits LegalMoves(Bits own, Bits opp) {
    MovesByDirection moves;
    return LegalMoves(own, opp, moves);
}

// Distance[a][b]: king steps from square a to square b.
using DistanceTable = std::array<std::array<std::uint8_t, 64>, 64>;
constexpr DistanceTable MakeDistance() {
    DistanceTable distance{};
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) {
            const int rows = a / 8 > b / 8 ? a / 8 - b / 8 : b / 8 - a / 8;
            const int columns = a % 8 > b % 8 ? a % 8 - b % 8 : b % 8 - a % 8;
            distance[a][b] = std::uint8_t(rows > columns ? rows : columns);
        }
    return distance;
}
inline constexpr DistanceTable Distance = MakeDistance();

// FlipPairs[square][d]: 4 unused bytes, then the (row, column) pairs of the
// squares at distance 6, 5, ..., 1 from square in direction d (off-board
// ones included, never used), so that the last 2L bytes are the flip list
// of a run of length L, far end first, copied as one 16-byte block (which
// reads into the next entry; a spare row follows the last).
using FlipPairTable = std::array<std::array<std::array<std::uint8_t, 16>, DirectionCount>, 65>;
constexpr FlipPairTable MakeFlipPairs() {
    FlipPairTable pairs{};
    for (int square = 0; square < 64; ++square)
        for (int d = 0; d < DirectionCount; ++d)
            for (int distance = 6; distance >= 1; --distance) {
                const int at = 4 + 2 * (6 - distance);
                pairs[square][d][at] = std::uint8_t(square / 8 + distance * Directions[d][0]);
                pairs[square][d][at + 1] = std::uint8_t(square % 8 + distance * Directions[d][1]);
            }
    return pairs;
}
inline constexpr FlipPairTable FlipPairs = MakeFlipPairs();

// Writes the flip list of a move on square that flips in the directions
// given as bits (bit d for direction d): (row, column) byte pairs, direction
// by direction in the order above, each line from its far end back towards
// square. Returns the number of pairs; writes up to 16 bytes past them.
inline int EmitFlips(int square, unsigned directions, Bits opp, std::uint8_t* out) {
    int count = 0;
    for (; directions; directions &= directions - 1) {
        const int d = std::countr_zero(directions);
        const Bits stops = Rays[square][d] & ~opp;  // the first is a disc of own
        const int first = d % 2 == 0 ? std::countr_zero(stops) : 63 - std::countl_zero(stops);
        const int run = Distance[std::size_t(square)][std::size_t(first)] - 1;
        std::memcpy(out, FlipPairs[square][d].data() + 16 - 2 * run, 16);
        out += 2 * run;
        count += run;
    }
    return count;
}

// The directions of a move, as bits, from the moves split by direction.
inline unsigned DirectionsOf(int square, const MovesByDirection& moves) {
    const auto& m = moves.ByDirection;
    return unsigned((m[0] >> square) & 1) | unsigned((m[1] >> square) & 1) << 1 |
           unsigned((m[2] >> square) & 1) << 2 | unsigned((m[3] >> square) & 1) << 3 |
           unsigned((m[4] >> square) & 1) << 4 | unsigned((m[5] >> square) & 1) << 5 |
           unsigned((m[6] >> square) & 1) << 6 | unsigned((m[7] >> square) & 1) << 7;
}

// The opponent discs that a disc of own placed on square flips, as a mask.
template <int D>
inline Bits FlipsToward(int square, Bits own, Bits opp) {
    const Bits ray = Rays[square][D];
    const Bits stops = ray & ~opp;
    if constexpr (D % 2 == 0) {
        const Bits first = stops & (0 - stops);
        return (first & own) ? ray & (first - 1) : 0;
    } else {
        const Bits first = std::bit_floor(stops);
        return (first & own) ? ray & (0 - (first << 1)) : 0;
    }
}
inline Bits Flips(int square, Bits own, Bits opp) {
    return FlipsToward<0>(square, own, opp) | FlipsToward<1>(square, own, opp) |
           FlipsToward<2>(square, own, opp) | FlipsToward<3>(square, own, opp) |
           FlipsToward<4>(square, own, opp) | FlipsToward<5>(square, own, opp) |
           FlipsToward<6>(square, own, opp) | FlipsToward<7>(square, own, opp);
}

bool IsLegalSquare(const Position& position, Colour mover, int square);

// What the host does with a square it is told, legal or not: the disc is
// put there and every line it closes off flips.
Position PlayAnyway(const Position& position, Colour mover, int square);

}  // namespace treescan
