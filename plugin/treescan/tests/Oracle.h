#pragma once
// Plain rules on a 64-byte board, written square by square as the game
// describes them, to check Treescan's bitboard code and tree against.

#include "plugin/treescan/Position.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace treescan::oracle {

using Cells = std::array<std::uint8_t, 64>;

struct Move {
    int Row, Column;
    std::vector<std::pair<int, int>> Flipped;  // in stored order
};

Cells ToCells(const Position& position);
Position FromCells(const Cells& cells);
Cells StartCells();

// The moves of mover, row by row, each with its flip list.
std::vector<Move> Moves(const Cells& cells, Colour mover);
Cells Play(Cells cells, const Move& move, Colour mover);

// The bytes of the node of a position: each byte the layout defines, and
// in Defined which of them it defines (child references excluded).
struct NodeImage {
    std::vector<std::uint8_t> Bytes;
    std::vector<bool> Defined;
};
NodeImage Node(const Cells& cells, Colour mover);
NodeImage Node(const std::vector<Move>& moves);

// Node counts by depth of the tree below a position, as Treescan builds it:
// a side without a move passes (one child, the same cells), and a pass to a
// side without a move either ends the game.
struct Perft {
    std::vector<std::uint64_t> Nodes;
    std::uint64_t Passes = 0, GameEnds = 0;
};
Perft Count(const Cells& cells, Colour mover, int depth);

// Minimax score of every root move, as Treescan scores them over a tree
// built to bound (the root at rootPly).
std::vector<int> RootScores(const Cells& cells, int rootPly, int bound);

// A position reached by random legal moves from the start (passes taken as
// they come); nullopt if the game ended before.
struct Reached {
    Cells Board;
    Colour Side;
};
std::optional<Reached> RandomPosition(std::mt19937& random, int plies);

}  // namespace treescan::oracle
