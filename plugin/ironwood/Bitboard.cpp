#include "plugin/ironwood/Bitboard.h"

#include <array>

namespace ironwood {

namespace {

constexpr std::uint64_t NotColumnA = 0xFEFEFEFEFEFEFEFEULL;
constexpr std::uint64_t NotColumnH = 0x7F7F7F7F7F7F7F7FULL;

// The squares from square outward in one direction, square itself left out.
// Directions 0-3 run toward higher bits (+1, +7, +8, +9), 4-7 toward lower.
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

// Moves of own along one shift: runs of opponent discs grown from own by
// doubling steps (1, 2, 4), then one step past their end. mask drops the
// opponent discs on the column a shift would wrap to.
template <int Shift>
inline std::uint64_t MovesAlong(std::uint64_t own, std::uint64_t mask) {
    const auto step = [](std::uint64_t set, int n) { return Shift > 0 ? set << (Shift * n) : set >> (-Shift * n); };
    std::uint64_t run = mask & step(own, 1);
    run |= mask & step(run, 1);
    const std::uint64_t pairs = mask & step(mask, 1);
    run |= pairs & step(run, 2);
    run |= pairs & step(run, 2);
    return step(run, 1);
}

}  // namespace

std::uint64_t LegalMoves(std::uint64_t own, std::uint64_t opp) {
    const std::uint64_t inner = opp & 0x7E7E7E7E7E7E7E7EULL;
    std::uint64_t moves = MovesAlong<1>(own, inner) | MovesAlong<-1>(own, inner) | MovesAlong<8>(own, opp) |
                          MovesAlong<-8>(own, opp) | MovesAlong<7>(own, inner) | MovesAlong<-7>(own, inner) |
                          MovesAlong<9>(own, inner) | MovesAlong<-9>(own, inner);
    return moves & ~(own | opp);
}

std::uint64_t Flips(std::uint64_t own, std::uint64_t opp, int square) {
    const auto& rays = Rays.Ray[std::size_t(square)];
    if ((own | opp) & SquareBit(square))
        return 0;
    std::uint64_t flips = 0;
    // Toward higher bits the first square that is not the opponent's is the
    // lowest bit of the ray outside opp; the run before it turns over when it
    // is own.
    for (int d = 0; d < 4; ++d) {
        const std::uint64_t ray = rays[std::size_t(d)];
        const std::uint64_t stop = ray & ~opp;
        const std::uint64_t first = stop & (~stop + 1);
        if (first & own)
            flips |= (first - 1) & ray;
    }
    // Toward lower bits it is the highest bit.
    for (int d = 4; d < 8; ++d) {
        const std::uint64_t ray = rays[std::size_t(d)];
        const std::uint64_t stop = ray & ~opp;
        if (!stop)
            continue;
        const std::uint64_t first = (std::uint64_t(1) << 63) >> std::countl_zero(stop);
        if (first & own)
            flips |= ray & ~((first << 1) - 1);
    }
    return flips;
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
