#pragma once
// Scoring of the moves at the root by plain minimax over the built tree.
// A line's score is accumulated move by move from the disc balance of the
// root: each move adds (White) or subtracts (Black) its square bonus
// (corner 20, edge 5) and its gain (flips + 1); a line that ends the game
// counts 1000 for the side ahead by that score, 0 when level.

#include "plugin/treescan/GameTree.h"

#include <array>
#include <cstdint>

namespace treescan {

constexpr int CornerBonus = 20, EdgeBonus = 5, GameEndValue = 1000, StartBest = 10000;

// Square bonus by square index.
constexpr std::array<std::uint8_t, 64> MakeSquareBonus() {
    std::array<std::uint8_t, 64> bonus{};
    for (int square = 0; square < 64; ++square) {
        const bool rowEdge = square / 8 == 0 || square / 8 == 7, columnEdge = square % 8 == 0 || square % 8 == 7;
        bonus[std::size_t(square)] = rowEdge && columnEdge ? CornerBonus : rowEdge || columnEdge ? EdgeBonus : 0;
    }
    return bonus;
}
inline constexpr std::array<std::uint8_t, 64> SquareBonus = MakeSquareBonus();

// White's discs minus Black's.
int DiscBalance(const Position& position);

// The minimax score of the line through record, a move of a node at ply,
// score being the line's score before it. Reads only built nodes.
int EvaluateMove(const TGameTree& tree, const std::uint8_t* record, int ply, int score);

// Scores of every move of the root, in stored order; returns their number.
int ScoreRootMoves(const TGameTree& tree, std::array<int, MaxMoves>& scores);

// The indices of the best-scored root moves (the highest when White moves
// at the root, else the lowest); returns their number.
int BestRootMoves(const TGameTree& tree, std::array<std::uint8_t, MaxMoves>& ties);

}  // namespace treescan
