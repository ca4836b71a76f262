#include "plugin/ironwood/Bitboard.h"

#include <array>
#include <type_traits>
#include <utility>

namespace ironwood {

namespace {

constexpr std::uint64_t NotColumnA = 0xFEFEFEFEFEFEFEFEULL;
constexpr std::uint64_t NotColumnH = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t InnerColumns = NotColumnA & NotColumnH;

// Two sets side by side, the board and its mirror top to bottom: a step
// toward lower rows on the board is a step toward higher rows on the mirror,
// so the eight directions become four pairs of left shifts, taken two at a
// time in vector registers where the compiler has them.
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

template <typename T>
constexpr T Ones() {
    if constexpr (std::is_same_v<T, std::uint64_t>)
        return 1;
    else
        return TPair{1, 1};
}

constexpr TPair Both(std::uint64_t set) { return TPair{set, Mirror(set)}; }
constexpr std::uint64_t Merge(TPair pair) { return pair[0] | Mirror(pair[1]); }

// The squares from square outward in one direction, square itself left out.
// Directions 0-3 run toward higher bits (+1, +7, +8, +9), 4-7 toward lower
// (-1, -7, -8, -9).
constexpr int RowSteps[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int ColumnSteps[8] = {1, -1, 0, 1, -1, 1, 0, -1};

struct TRays {
    std::array<std::array<std::uint64_t, 8>, 64> Ray{};
};

constexpr TRays MakeRays() {
    TRays rays;
    for (int square = 0; square < 64; ++square)
        for (int d = 0; d < 8; ++d) {
            std::uint64_t ray = 0;
            for (int row = square / 8 + RowSteps[d], column = square % 8 + ColumnSteps[d];
                 row >= 0 && row < 8 && column >= 0 && column < 8; row += RowSteps[d], column += ColumnSteps[d])
                ray |= SquareBit(row * 8 + column);
            rays.Ray[std::size_t(square)][std::size_t(d)] = ray;
        }
    return rays;
}

constexpr TRays Rays = MakeRays();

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

// Along a ray toward higher bits the first square that is not the opponent's
// is the lowest bit of the ray outside opp; the run before it turns over when
// that square is own. No branches: which way they go is anybody's guess.
// (outflank - 1) has its top bit set only when outflank is 0.
template <typename T>
inline T FlipsUp(T own, T opp, T ray) {
    const T stop = ray & ~opp;
    const T outflank = stop & (T{} - stop) & own;
    const T below = outflank - Ones<T>();
    return below & ray & ((below >> 63) - Ones<T>());
}

// Toward lower bits (only the row, -1, is left such) it is the highest bit.
// With bit 0 forced in, an empty stop set points at a1, which is then on the
// ray as the opponent's or not on it at all; either way no flip.
inline std::uint64_t FlipsDown(std::uint64_t own, std::uint64_t opp, std::uint64_t ray) {
    const std::uint64_t stop = (ray & ~opp) | 1;
    const std::uint64_t outflank = ((std::uint64_t(1) << 63) >> std::countl_zero(stop)) & own & ray;
    return ray & (std::uint64_t(0) - (outflank << 1));
}

constexpr bool Room(std::uint64_t ray) { return std::popcount(ray) >= 2; }

// One function per square, rays fixed at compile time, and only the rays
// with room for a flip (two squares or more). The vertical and diagonal pairs
// run on the board and its mirror at once.
template <int Square>
std::uint64_t FlipsAt(std::uint64_t own, std::uint64_t opp) {
    constexpr auto& ray = Rays.Ray[Square];
    std::uint64_t flips = 0;
    if constexpr (Room(ray[0]))
        flips |= FlipsUp(own, opp, ray[0]);
    if constexpr (Room(ray[4]))
        flips |= FlipsDown(own, opp, ray[4]);
    const TPair own2 = Both(own), opp2 = Both(opp);
    TPair pairs{};
    if constexpr (Room(ray[1]) || Room(ray[7]))
        pairs |= FlipsUp(own2, opp2, TPair{ray[1], Mirror(ray[7])});
    if constexpr (Room(ray[2]) || Room(ray[6]))
        pairs |= FlipsUp(own2, opp2, TPair{ray[2], Mirror(ray[6])});
    if constexpr (Room(ray[3]) || Room(ray[5]))
        pairs |= FlipsUp(own2, opp2, TPair{ray[3], Mirror(ray[5])});
    return flips | Merge(pairs);
}

using TFlipsAt = std::uint64_t (*)(std::uint64_t, std::uint64_t);

template <std::size_t... Squares>
constexpr std::array<TFlipsAt, 64> MakeFlipTable(std::index_sequence<Squares...>) {
    return {&FlipsAt<int(Squares)>...};
}

constexpr std::array<TFlipsAt, 64> FlipTable = MakeFlipTable(std::make_index_sequence<64>());

}  // namespace

std::uint64_t LegalMoves(std::uint64_t own, std::uint64_t opp) {
    const std::uint64_t inner = opp & InnerColumns;
    const TPair own2 = Both(own), opp2 = Both(opp), inner2 = Both(inner);
    // +8 and -8, +7 and -9, +9 and -7; then the row both ways.
    const TPair pairs = MovesUp<8>(own2, opp2) | MovesUp<7>(own2, inner2) | MovesUp<9>(own2, inner2);
    const std::uint64_t moves = Merge(pairs) | MovesUp<1>(own, inner) | MovesDown1(own, inner);
    return moves & ~(own | opp);
}

std::uint64_t Flips(std::uint64_t own, std::uint64_t opp, int square) {
    // A taken square flips nothing.
    return FlipTable[std::size_t(square)](own, opp) & (std::uint64_t(0) - !((own | opp) & SquareBit(square)));
}

std::uint64_t Frontier(std::uint64_t set, std::uint64_t empty) {
    const std::uint64_t west = (set >> 1) & NotColumnH, east = (set << 1) & NotColumnA;
    const std::uint64_t row = set | west | east;
    return (row | (row << 8) | (row >> 8)) & empty;
}

const char* SquareName(int square) {
    static constexpr const char* Names[65] = {
        "a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1", "a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2",
        "a3", "b3", "c3", "d3", "e3", "f3", "g3", "h3", "a4", "b4", "c4", "d4", "e4", "f4", "g4", "h4",
        "a5", "b5", "c5", "d5", "e5", "f5", "g5", "h5", "a6", "b6", "c6", "d6", "e6", "f6", "g6", "h6",
        "a7", "b7", "c7", "d7", "e7", "f7", "g7", "h7", "a8", "b8", "c8", "d8", "e8", "f8", "g8", "h8",
        "pass"};
    return square >= 0 && square <= PassSquare ? Names[square] : "--";
}

int ParseSquare(const char* text) {
    if (!text || !text[0] || !text[1] || text[2])
        return NoSquare;
    const int column = (text[0] | 0x20) - 'a', row = text[1] - '1';
    return column >= 0 && column < 8 && row >= 0 && row < 8 ? row * 8 + column : NoSquare;
}

}  // namespace ironwood
