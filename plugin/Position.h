#pragma once
// Treescan's own position: one 64-bit mask of discs per colour, bit
// row * 8 + column. Move generation here is the hot core of the tree
// builder, so it is branch-light and inlined.

#include <array>
#include <bit>
#include <cstdint>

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

// Squares where the side owning `own` may place a disc.
inline Bits LegalMoves(Bits own, Bits opp) {
    const Bits empty = ~(own | opp);
    const Bits inner = opp & 0x7E7E7E7E7E7E7E7EULL;  // no wrap across the A/H files
    Bits moves = 0;
    auto scan = [&](int shift, Bits runs) {
        Bits t = runs & (own << shift);
        for (int i = 0; i < 5; ++i) t |= runs & (t << shift);
        moves |= empty & (t << shift);
        t = runs & (own >> shift);
        for (int i = 0; i < 5; ++i) t |= runs & (t >> shift);
        moves |= empty & (t >> shift);
    };
    scan(1, inner);
    scan(8, opp);
    scan(7, inner);
    scan(9, inner);
    return moves;
}

// The opponent discs that a disc placed on square would flip, in one
// direction; the placed square itself is not tested.
template <int D>
inline Bits FlipsToward(int square, Bits own, Bits opp) {
    const Bits ray = Rays[square][D];
    const Bits stops = ray & ~opp;  // the line of opponent discs ends at the first of these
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

// Writes the flipped squares as (row, column) byte pairs: direction by
// direction in the order above, each line from its far end back towards
// square. Returns the number of pairs.
inline int EmitFlips(int square, Bits flips, std::uint8_t* out) {
    int count = 0;
    auto put = [&](int s) {
        out[2 * count] = std::uint8_t(s >> 3);
        out[2 * count + 1] = std::uint8_t(s & 7);
        ++count;
    };
    for (int d = 0; d < DirectionCount; ++d) {
        Bits line = flips & Rays[square][d];
        if (d % 2 == 0)
            for (; line; line ^= Bits{1} << (63 - std::countl_zero(line))) put(63 - std::countl_zero(line));
        else
            for (; line; line &= line - 1) put(std::countr_zero(line));
    }
    return count;
}

bool IsLegalSquare(const Position& position, Colour mover, int square);

// What the host does with a square it is told, legal or not: the disc is
// put there and every line it closes off flips.
Position PlayAnyway(const Position& position, Colour mover, int square);

}  // namespace treescan
