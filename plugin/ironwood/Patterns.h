#pragma once
// The square sets the fitted evaluation judges by: the edges with their X
// squares, the 3x3 and 2x5 corners, the second to fourth rows and columns
// and the diagonals of four to eight squares. Each set (a pattern) is one
// shape taken in every orientation of the board that gives a different set
// of squares: 46 instances in all, sharing one weight table per shape.
//
// A position is read as one base-3 index per instance, digit j for the
// instance's j-th square with weight 3^j: 0 empty, 1 a disc of side A, 2 of
// side B. A and B are fixed colours for a whole search (A moved first at its
// root), so a move changes a few digits and never the meaning of the rest;
// the evaluation looks the indices up in A's or B's view of the weights.

#include <array>
#include <cstdint>
#include <vector>

namespace ironwood {

constexpr int PatternShapes = 11;
constexpr int PatternInstances = 46;
constexpr int MaxPatternSquares = 10;

struct TPatternShape {
    const char* Name;
    int Size;
    int Squares[MaxPatternSquares];  // the shape as listed, square 8 * row + column
};

struct TPatternInstance {
    int Shape;
    int Squares[MaxPatternSquares];
};

// The instances that hold a square, with the square's power of 3 in each.
struct TSquarePatterns {
    int Count = 0;
    std::uint8_t Instance[8]{};
    std::uint16_t Power[8]{};
};

const TPatternShape& PatternShape(int shape);
const TPatternInstance& PatternInstance(int instance);
const TSquarePatterns& SquarePatterns(int square);
// 3^Size: the configurations of a shape.
int ShapeConfigurations(int shape);
// For each configuration of a shape, the one that stands for it and for
// every configuration the shape's own symmetries read it as (an edge read
// from its other end): the fit gives them one weight.
std::vector<std::uint32_t> ShapeRepresentatives(int shape);

// The indices of a position, and which side is to move in it.
struct TPatternState {
    std::array<std::uint16_t, PatternInstances> Index{};
    bool AToMove = true;
};

// The indices from scratch; a are side A's discs, b side B's.
TPatternState PatternStateOf(std::uint64_t a, std::uint64_t b, bool aToMove);

// The indices after the side to move plays square, turning flipped over.
inline void PlayOnPatterns(TPatternState& state, int square, std::uint64_t flipped) {
    // The mover's digit, and what a flipped disc's digit changes by.
    const int mover = state.AToMove ? 1 : 2;
    const int turn = state.AToMove ? -1 : 1;
    const TSquarePatterns& placed = SquarePatterns(square);
    for (int i = 0; i < placed.Count; ++i)
        state.Index[placed.Instance[i]] = std::uint16_t(state.Index[placed.Instance[i]] + mover * placed.Power[i]);
    for (; flipped; flipped &= flipped - 1) {
        const TSquarePatterns& at = SquarePatterns(__builtin_ctzll(flipped));
        for (int i = 0; i < at.Count; ++i)
            state.Index[at.Instance[i]] = std::uint16_t(state.Index[at.Instance[i]] + turn * at.Power[i]);
    }
    state.AToMove = !state.AToMove;
}

}  // namespace ironwood
