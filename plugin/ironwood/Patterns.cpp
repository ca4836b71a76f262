/*
 * Builds at compile time the 46 pattern instances from the 11 shapes and, for each square, the
 * instances that hold it with that square's power of 3. Each shape is mapped through the board's
 * eight symmetries. An orientation covering an already-seen square set is dropped, so each
 * instance appears once. PatternStateOf and the inline PlayOnPatterns use the per-square lists to
 * build and update base-3 indices. ShapeRepresentatives uses only a shape's self-symmetries to
 * pick one index per class of configurations the fit must weight alike.
 */
#include "plugin/ironwood/Patterns.h"

#include <algorithm>

namespace ironwood {

namespace {

constexpr int Sq(int row, int column) { return 8 * row + column; }

// Each shape as first listed; its other orientations come from the board's
// eight symmetries.
constexpr TPatternShape Shapes[PatternShapes] = {
    {"edge+2x", 10, {Sq(0, 0), Sq(0, 1), Sq(0, 2), Sq(0, 3), Sq(0, 4), Sq(0, 5), Sq(0, 6), Sq(0, 7), Sq(1, 1), Sq(1, 6)}},
    {"corner3x3", 9, {Sq(0, 0), Sq(0, 1), Sq(0, 2), Sq(1, 0), Sq(1, 1), Sq(1, 2), Sq(2, 0), Sq(2, 1), Sq(2, 2)}},
    {"corner2x5", 10, {Sq(0, 0), Sq(0, 1), Sq(0, 2), Sq(0, 3), Sq(0, 4), Sq(1, 0), Sq(1, 1), Sq(1, 2), Sq(1, 3), Sq(1, 4)}},
    {"row2", 8, {Sq(1, 0), Sq(1, 1), Sq(1, 2), Sq(1, 3), Sq(1, 4), Sq(1, 5), Sq(1, 6), Sq(1, 7)}},
    {"row3", 8, {Sq(2, 0), Sq(2, 1), Sq(2, 2), Sq(2, 3), Sq(2, 4), Sq(2, 5), Sq(2, 6), Sq(2, 7)}},
    {"row4", 8, {Sq(3, 0), Sq(3, 1), Sq(3, 2), Sq(3, 3), Sq(3, 4), Sq(3, 5), Sq(3, 6), Sq(3, 7)}},
    {"diagonal8", 8, {Sq(0, 0), Sq(1, 1), Sq(2, 2), Sq(3, 3), Sq(4, 4), Sq(5, 5), Sq(6, 6), Sq(7, 7)}},
    {"diagonal7", 7, {Sq(0, 1), Sq(1, 2), Sq(2, 3), Sq(3, 4), Sq(4, 5), Sq(5, 6), Sq(6, 7)}},
    {"diagonal6", 6, {Sq(0, 2), Sq(1, 3), Sq(2, 4), Sq(3, 5), Sq(4, 6), Sq(5, 7)}},
    {"diagonal5", 5, {Sq(0, 3), Sq(1, 4), Sq(2, 5), Sq(3, 6), Sq(4, 7)}},
    {"diagonal4", 4, {Sq(0, 4), Sq(1, 5), Sq(2, 6), Sq(3, 7)}},
};

// Symmetry s of the board: bit 0 mirrors the columns, bit 1 the rows, bit 2
// swaps rows and columns (after the mirrors).
constexpr int Transform(int square, int symmetry) {
    // For example, square (0, 1) under symmetry 5 has its column mirrored to (0, 6), then row and
    // column swapped to (6, 0), square 48.
    int row = square / 8, column = square % 8;
    if (symmetry & 1)
        column = 7 - column;
    if (symmetry & 2)
        row = 7 - row;
    if (symmetry & 4)
        std::swap(row, column);
    return 8 * row + column;
}

constexpr std::uint64_t SetOf(const int* squares, int size) {
    std::uint64_t set = 0;
    for (int i = 0; i < size; ++i)
        set |= std::uint64_t(1) << squares[i];
    return set;
}

struct TTables {
    TPatternInstance Instances[PatternInstances]{};
    TSquarePatterns Squares[64]{};
};

constexpr TTables MakeTables() {
    TTables tables;
    int count = 0;
    for (int shape = 0; shape < PatternShapes; ++shape) {
        const TPatternShape& s = Shapes[shape];
        const int first = count;
        for (int symmetry = 0; symmetry < 8; ++symmetry) {
            TPatternInstance instance{shape, {}};
            for (int j = 0; j < s.Size; ++j)
                instance.Squares[j] = Transform(s.Squares[j], symmetry);
            // An orientation that covers the same squares as an earlier one
            // is the same instance read in another order.
            bool seen = false;
            // Comparing square sets rather than ordered lists merges orientations that visit the
            // same squares in another order. The edge's column mirror, for one, only reverses it,
            // so each shape's instances occupy one contiguous block.
            for (int k = first; k < count; ++k)
                seen = seen || SetOf(tables.Instances[k].Squares, s.Size) == SetOf(instance.Squares, s.Size);
            if (!seen)
                tables.Instances[count++] = instance;
        }
    }
    // Square j of an instance contributes digit times 3^j to its index. Power fits uint16 because
    // the largest is 3^9, and a full 10-square index reaches at most 3^10 - 1 = 59048. Instance
    // numbers below 46 fit the uint8 entries.
    for (int i = 0; i < count; ++i) {
        const TPatternInstance& instance = tables.Instances[i];
        int power = 1;
        for (int j = 0; j < Shapes[instance.Shape].Size; ++j, power *= 3) {
            TSquarePatterns& at = tables.Squares[instance.Squares[j]];
            at.Instance[at.Count] = std::uint8_t(i);
            at.Power[at.Count] = std::uint16_t(power);
            ++at.Count;
        }
    }
    return tables;
}

constexpr TTables Tables = MakeTables();

constexpr int CountInstances() {
    int count = 0;
    // Unfilled entries are all zero, so their first two squares are equal, while a filled instance
    // always has distinct squares. The count is 4 edges, 4 and 8 corners, 4 each of the three
    // rows, 2 long and 4 each of the shorter diagonals, 46 in all.
    for (const TPatternInstance& instance : Tables.Instances)
        count += instance.Squares[0] != instance.Squares[1];
    return count;
}
static_assert(CountInstances() == PatternInstances, "every shape's orientations fill the instance table");

constexpr int MostPerSquare() {
    int most = 0;
    for (const TSquarePatterns& at : Tables.Squares)
        most = std::max(most, at.Count);
    return most;
}
// Guards the eight-entry arrays of TSquarePatterns.
static_assert(MostPerSquare() <= 8);

}  // namespace

const TPatternShape& PatternShape(int shape) { return Shapes[shape]; }
const TPatternInstance& PatternInstance(int instance) { return Tables.Instances[instance]; }
const TSquarePatterns& SquarePatterns(int square) { return Tables.Squares[square]; }

int ShapeConfigurations(int shape) {
    int configurations = 1;
    for (int j = 0; j < Shapes[shape].Size; ++j)
        configurations *= 3;
    return configurations;
}

std::vector<std::uint32_t> ShapeRepresentatives(int shape) {
    const TPatternShape& s = Shapes[shape];
    const std::uint64_t set = SetOf(s.Squares, s.Size);
    // The symmetries that keep the shape's squares, as permutations of its
    // positions.
    std::vector<std::array<int, MaxPatternSquares>> permutations;
    // Symmetry 0 is the identity and is skipped because best starts at the index itself; to[j] is
    // the position, within the shape's list, that square j lands on.
    for (int symmetry = 1; symmetry < 8; ++symmetry) {
        std::array<int, MaxPatternSquares> to{};
        std::uint64_t image = 0;
        for (int j = 0; j < s.Size; ++j) {
            const int square = Transform(s.Squares[j], symmetry);
            image |= std::uint64_t(1) << square;
            to[std::size_t(j)] = int(std::find(s.Squares, s.Squares + s.Size, square) - s.Squares);
        }
        if (image == set)
            permutations.push_back(to);
    }
    const int configurations = ShapeConfigurations(shape);
    std::vector<int> powers(std::size_t(s.Size));
    for (int j = 0, power = 1; j < s.Size; ++j, power *= 3)
        powers[std::size_t(j)] = power;
    std::vector<std::uint32_t> representative(static_cast<std::size_t>(configurations));
    for (int index = 0; index < configurations; ++index) {
        int best = index;
        for (const auto& to : permutations) {
            int image = 0;
            // Digit j moves to position to[j]. For the edge under the column mirror, a single disc
            // at position 0 (index 1) lands at position 7 (index 2187), and the smaller 1 is the
            // representative.
            for (int j = 0, rest = index; j < s.Size; ++j, rest /= 3)
                image += (rest % 3) * powers[std::size_t(to[std::size_t(j)])];
            // The smallest index over the shape's symmetric images, so every configuration in one
            // class gets the same representative.
            best = std::min(best, image);
        }
        representative[std::size_t(index)] = std::uint32_t(best);
    }
    return representative;
}

TPatternState PatternStateOf(std::uint64_t a, std::uint64_t b, bool aToMove) {
    // Square by square over the discs: a few additions each, where reading
    // every instance's squares would test ten bits for each of 46.
    TPatternState state;
    state.AToMove = aToMove;
    // Summed in int before the uint16 store. a and b must not share a square, or a digit would
    // reach 3 and carry into the next.
    std::array<int, PatternInstances> index{};
    for (int digit = 1; digit <= 2; ++digit)
        for (std::uint64_t set = digit == 1 ? a : b; set; set &= set - 1) {
            const TSquarePatterns& at = Tables.Squares[__builtin_ctzll(set)];
            for (int i = 0; i < at.Count; ++i)
                index[at.Instance[i]] += digit * at.Power[i];
        }
    for (int i = 0; i < PatternInstances; ++i)
        state.Index[std::size_t(i)] = std::uint16_t(index[std::size_t(i)]);
    return state;
}

}  // namespace ironwood
