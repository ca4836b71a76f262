#pragma once
// Positions as two 64-bit sets, the mover's discs and the opponent's. A
// square's bit is 8 * row + column: a1 = bit 0, h1 = bit 7, a8 = bit 56, row 0
// ("1") at the top, column 0 ("a") on the left; the same order as the host's
// board cells.

#include <bit>
#include <cstdint>

namespace ironwood {

constexpr int NoSquare = -1;
constexpr int PassSquare = 64;

constexpr std::uint64_t SquareBit(int square) { return std::uint64_t(1) << square; }
constexpr int PopCount(std::uint64_t set) {
#if defined(__x86_64__) && !defined(__POPCNT__)
    // Without the instruction the library call is slower than this.
    set -= (set >> 1) & 0x5555555555555555ULL;
    set = (set & 0x3333333333333333ULL) + ((set >> 2) & 0x3333333333333333ULL);
    set = (set + (set >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return int((set * 0x0101010101010101ULL) >> 56);
#else
    return std::popcount(set);
#endif
}
// The lowest square of a non-empty set.
constexpr int FirstSquare(std::uint64_t set) { return std::countr_zero(set); }
constexpr std::uint64_t WithoutFirst(std::uint64_t set) { return set & (set - 1); }

// The four corners, the X squares diagonally inside them, the C squares beside
// them on the edges, and the whole rim.
constexpr std::uint64_t Corners = 0x8100000000000081ULL;
constexpr std::uint64_t XSquares = 0x0042000000004200ULL;
constexpr std::uint64_t CSquares = 0x4281000000008142ULL;
constexpr std::uint64_t Edges = 0xFF818181818181FFULL;

// The host's start position, the first mover to move: d4 and e5 are its
// discs, e4 and d5 the other side's.
constexpr std::uint64_t StartOwn = SquareBit(3 * 8 + 3) | SquareBit(4 * 8 + 4);
constexpr std::uint64_t StartOpp = SquareBit(3 * 8 + 4) | SquareBit(4 * 8 + 3);

// Every square where the side with own may play.
std::uint64_t LegalMoves(std::uint64_t own, std::uint64_t opp);

// The opponent's discs that a move of own at square turns over; 0 when the
// move is illegal (the square taken, or no line closed).
std::uint64_t Flips(std::uint64_t own, std::uint64_t opp, int square);

// Empty squares next to at least one disc of set: where the opponent of set
// may come to play (potential mobility).
std::uint64_t Frontier(std::uint64_t set, std::uint64_t empty);

// "a1" .. "h8" for a square, "pass" for PassSquare, "--" otherwise; and back
// (either case), NoSquare for anything else.
const char* SquareName(int square);
int ParseSquare(const char* text);

}  // namespace ironwood
