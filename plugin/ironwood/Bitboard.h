#pragma once
// Positions as two 64-bit sets, the mover's discs and the opponent's. A
// square's bit is 8 * row + column: a1 = bit 0, h1 = bit 7, a8 = bit 56, row 0
// ("1") at the top, column 0 ("a") on the left; the same order as the host's
// board cells.

#include <array>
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

namespace detail {

constexpr std::uint64_t NotColumnA = 0xFEFEFEFEFEFEFEFEULL;
constexpr std::uint64_t NotColumnH = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t InnerColumns = NotColumnA & NotColumnH;

// Two sets side by side, the board and its mirror top to bottom: a step
// toward lower rows on the board is a step toward higher rows on the mirror,
// so six of the eight directions become three pairs of left shifts, taken two
// at a time in vector registers where the compiler has them (SSE2 on every
// x86-64).
#if defined(__GNUC__)
using TPair = std::uint64_t __attribute__((vector_size(16)));
constexpr std::uint64_t Mirror(std::uint64_t set) { return __builtin_bswap64(set); }
#else
struct TPair {
    std::uint64_t Lane[2];
    constexpr std::uint64_t operator[](int i) const { return Lane[i]; }
    friend constexpr TPair operator&(TPair a, TPair b) { return {{a.Lane[0] & b.Lane[0], a.Lane[1] & b.Lane[1]}}; }
    friend constexpr TPair operator|(TPair a, TPair b) { return {{a.Lane[0] | b.Lane[0], a.Lane[1] | b.Lane[1]}}; }
    friend constexpr TPair operator-(TPair a, TPair b) { return {{a.Lane[0] - b.Lane[0], a.Lane[1] - b.Lane[1]}}; }
    friend constexpr TPair operator~(TPair a) { return {{~a.Lane[0], ~a.Lane[1]}}; }
    friend constexpr TPair operator<<(TPair a, int n) { return {{a.Lane[0] << n, a.Lane[1] << n}}; }
    friend constexpr TPair operator>>(TPair a, int n) { return {{a.Lane[0] >> n, a.Lane[1] >> n}}; }
    TPair& operator|=(TPair b) { return *this = *this | b; }
};
constexpr std::uint64_t Mirror(std::uint64_t set) {
    set = ((set >> 8) & 0x00FF00FF00FF00FFULL) | ((set & 0x00FF00FF00FF00FFULL) << 8);
    set = ((set >> 16) & 0x0000FFFF0000FFFFULL) | ((set & 0x0000FFFF0000FFFFULL) << 16);
    return (set >> 32) | (set << 32);
}
#endif

constexpr TPair Both(std::uint64_t set) { return TPair{set, Mirror(set)}; }
inline std::uint64_t Merge(TPair pair) { return pair[0] | Mirror(pair[1]); }

// Moves along left shifts by Shift: runs of opponent discs grown from own by
// doubling steps (1, 2, 4), then one step past their end. mask is the
// opponent's discs, without the columns a shift would wrap to.
template <int Shift, typename T>
inline T MovesUp(T own, T mask) {
    T run = mask & (own << Shift);
    run |= mask & (run << Shift);
    const T pairs = mask & (mask << Shift);
    run |= pairs & (run << 2 * Shift);
    run |= pairs & (run << 2 * Shift);
    return run << Shift;
}

inline std::uint64_t MovesDown1(std::uint64_t own, std::uint64_t mask) {
    std::uint64_t run = mask & (own >> 1);
    run |= mask & (run >> 1);
    const std::uint64_t pairs = mask & (mask >> 1);
    run |= pairs & (run >> 2);
    run |= pairs & (run >> 2);
    return run >> 1;
}

// The lines through a square, the square left out: the rays toward higher
// bits (+7, +8, +9) beside the mirrored rays toward lower ones (-9, -8, -7,
// which the mirror turns into +7, +8, +9), and the row to the right (+1) and
// to the left (-1). One cache line a square.
struct alignas(64) TSquareLines {
    TPair Pairs[3];
    std::uint64_t Right, Left;
};

// Rays of lengths 0 and 1 flip nothing in the formulas below, so every
// square takes the same path: no branch and no call that depends on it.
#if defined(__GNUC__) && defined(__ELF__)
// Within the library: no indirection through the global offset table.
extern const std::array<TSquareLines, 64> Lines __attribute__((visibility("hidden")));
#else
extern const std::array<TSquareLines, 64> Lines;
#endif

// Along a ray toward higher bits the first square that is not the opponent's
// is the lowest bit of the ray outside opp; the run before it turns over when
// that square is own. (outflank - 1) has its top bit set only when outflank
// is 0.
template <typename T>
inline T FlipsUp(T own, T opp, T ray, T one) {
    const T stop = ray & ~opp;
    const T outflank = stop & (T{} - stop) & own;
    const T below = outflank - one;
    return below & ray & ((below >> 63) - one);
}

// Toward lower bits it is the highest bit. With bit 0 forced in, an empty
// stop set points at a1, which is then on the ray as the opponent's or not on
// it at all; either way no flip.
inline std::uint64_t FlipsDown(std::uint64_t own, std::uint64_t opp, std::uint64_t ray) {
    const std::uint64_t stop = (ray & ~opp) | 1;
    const std::uint64_t outflank = (std::uint64_t(1) << (63 ^ std::countl_zero(stop))) & own & ray;
    return ray & (std::uint64_t(0) - (outflank << 1));
}

}  // namespace detail

// Every square where the side with own may play.
inline std::uint64_t LegalMoves(std::uint64_t own, std::uint64_t opp) {
    using namespace detail;
    const std::uint64_t inner = opp & InnerColumns;
    // The mirror keeps the columns: the inner part of the mirror is the
    // mirror of the inner part.
    const TPair own2 = Both(own), opp2 = Both(opp), inner2 = opp2 & TPair{InnerColumns, InnerColumns};
    // +8 and -8, +7 and -9, +9 and -7; then the row both ways.
    const TPair pairs = MovesUp<8>(own2, opp2) | MovesUp<7>(own2, inner2) | MovesUp<9>(own2, inner2);
    const std::uint64_t moves = Merge(pairs) | MovesUp<1>(own, inner) | MovesDown1(own, inner);
    return moves & ~(own | opp);
}

// The opponent's discs that a move of own at an empty square turns over; 0
// when no line closes. For the loops over legal moves, which know the square
// is empty.
inline std::uint64_t FlipsAtEmpty(std::uint64_t own, std::uint64_t opp, int square) {
    using namespace detail;
    const TSquareLines& lines = Lines[std::size_t(square)];
    const TPair own2 = Both(own), opp2 = Both(opp), one{1, 1};
    const TPair pairs = FlipsUp(own2, opp2, lines.Pairs[0], one) | FlipsUp(own2, opp2, lines.Pairs[1], one) |
                        FlipsUp(own2, opp2, lines.Pairs[2], one);
    return Merge(pairs) | FlipsUp<std::uint64_t>(own, opp, lines.Right, 1) | FlipsDown(own, opp, lines.Left);
}

// The opponent's discs that a move of own at square turns over; 0 when the
// move is illegal (the square taken, or no line closed).
inline std::uint64_t Flips(std::uint64_t own, std::uint64_t opp, int square) {
    return FlipsAtEmpty(own, opp, square) & (std::uint64_t(0) - !((own | opp) & SquareBit(square)));
}

// Empty squares next to at least one disc of set: where the opponent of set
// may come to play (potential mobility).
inline std::uint64_t Frontier(std::uint64_t set, std::uint64_t empty) {
    using namespace detail;
    const std::uint64_t west = (set >> 1) & NotColumnH, east = (set << 1) & NotColumnA;
    const std::uint64_t row = set | west | east;
    return (row | (row << 8) | (row >> 8)) & empty;
}

// "a1" .. "h8" for a square, "pass" for PassSquare, "--" otherwise; and back
// (either case), NoSquare for anything else.
const char* SquareName(int square);
int ParseSquare(const char* text);

}  // namespace ironwood
