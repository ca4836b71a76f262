/*
 * A plain reference model of the game on 64 cells indexed row*8+column, used by the tests to check
 * the tree engine. Moves finds each empty cell that flanks opponent discs, and Play applies such a
 * move to a copy of the board. Count and RootScores walk every line from a position, the first
 * tallying nodes, passes and game ends per level, the second scoring moves by minimax with the
 * engine's gain rule. Node lays out the byte image a tree node should have, and RandomPosition
 * reaches test positions by random play from the start.
 */
#include "plugin/treescan/tests/Oracle.h"

#include <algorithm>

namespace treescan::oracle {

namespace {

// Each pair is a row step and a column step; Collect scans the directions in this order, so it
// also fixes the order of the flipped list.
constexpr int Steps[8][2] = {{+1, 0}, {-1, 0}, {0, +1}, {0, -1}, {+1, +1}, {-1, -1}, {+1, -1}, {-1, +1}};

bool On(int row, int column) { return row >= 0 && row < 8 && column >= 0 && column < 8; }

// A direction counts only if the next cell holds an opponent disc; the scan then runs outward,
// gives up at an empty cell or the board edge, and on the mover's disc appends the run farthest
// first. Opponents at distances 1 and 2 with the mover at 3 append distance 2, then 1. An empty
// result means the square is not a legal move.
std::vector<std::pair<int, int>> Collect(const Cells& cells, Colour mover, int row, int column) {
    std::vector<std::pair<int, int>> flipped;
    const Colour opp = Other(mover);
    for (const auto& step : Steps) {
        int r = row + step[0], c = column + step[1];
        if (!On(r, c) || cells[std::size_t(r * 8 + c)] != opp) continue;
        for (int k = 2;; ++k) {
            r = row + k * step[0];
            c = column + k * step[1];
            if (!On(r, c) || cells[std::size_t(r * 8 + c)] == Empty) break;
            if (cells[std::size_t(r * 8 + c)] == mover) {
                for (int j = k - 1; j >= 1; --j) flipped.emplace_back(row + j * step[0], column + j * step[1]);
                break;
            }
        }
    }
    return flipped;
}

// Corners score 20, other border cells 5, inner cells 0; (0,3) has only a row edge and gives 5.
int Bonus(int row, int column) {
    const bool rowEdge = row == 0 || row == 7, columnEdge = column == 0 || column == 7;
    return rowEdge && columnEdge ? 20 : rowEdge || columnEdge ? 5 : 0;
}

// A node is counted at its level before the depth check, so the last level is counted but not
// expanded. A side without moves gives one pass node at the next level, flagged passChild; only
// when that node has no moves either is a game end counted, so a game end needs two levels inside
// the depth.
void CountInto(const Cells& cells, Colour mover, int depth, int level, bool passChild, Perft& perft) {
    // Nodes grows only as levels are reached, so lines that all end early leave it shorter than
    // depth + 1.
    if (perft.Nodes.size() <= std::size_t(level)) perft.Nodes.resize(std::size_t(level) + 1);
    ++perft.Nodes[std::size_t(level)];
    if (level == depth) return;
    const std::vector<Move> moves = Moves(cells, mover);
    if (moves.empty()) {
        if (passChild) {
            ++perft.GameEnds;
            return;
        }
        ++perft.Passes;
        CountInto(cells, Other(mover), depth, level + 1, true, perft);
        return;
    }
    for (const Move& move : moves) CountInto(Play(cells, move, mover), Other(mover), depth, level + 1, false, perft);
}

int ScoreMove(const Cells& cells, const Move& move, int ply, int score, int bound);

// White keeps the maximum and Black the minimum; callers here call it only when the mover has a
// move, since otherwise the ±10000 start value would be returned.
int Best(const Cells& cells, int ply, int score, int bound) {
    const Colour mover = ColourOfPly(ply);
    int best = mover == White ? -10000 : 10000;
    for (const Move& move : Moves(cells, mover)) {
        const int value = ScoreMove(cells, move, ply, score, bound);
        best = mover == White ? std::max(best, value) : std::min(best, value);
    }
    return best;
}

// The gain is bonus plus flips plus one for the placed disc, added on odd plies and subtracted on
// even ones: a corner with two flips gives 20 + 2 + 1 = 23. At the bound the running score stands.
// If the opponent cannot reply, the pass ply at the bound keeps the score, both sides stuck ends
// the game at 1000, -1000 or 0 by the score's sign, and otherwise the same side moves again at ply
// + 2.
int ScoreMove(const Cells& cells, const Move& move, int ply, int score, int bound) {
    const int gain = Bonus(move.Row, move.Column) + int(move.Flipped.size()) + 1;
    score += ply % 2 == 1 ? gain : -gain;
    if (ply == bound) return score;
    const Cells next = Play(cells, move, ColourOfPly(ply));
    if (!Moves(next, ColourOfPly(ply + 1)).empty()) return Best(next, ply + 1, score, bound);
    if (ply + 1 == bound) return score;
    if (Moves(next, ColourOfPly(ply + 2)).empty()) return score > 0 ? 1000 : score < 0 ? -1000 : 0;
    return Best(next, ply + 2, score, bound);
}

}  // namespace

Cells ToCells(const Position& position) {
    Cells cells;
    position.ToBoard(cells.data());
    return cells;
}

Position FromCells(const Cells& cells) { return Position::FromBoard(cells.data()); }

Cells StartCells() { return ToCells(StartPosition()); }

// Cells are scanned row by row, so moves come in ascending cell order; that order is the move
// index used by Node, RootScores and RandomPosition.
std::vector<Move> Moves(const Cells& cells, Colour mover) {
    std::vector<Move> moves;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            if (cells[std::size_t(row * 8 + column)] != Empty) continue;
            auto flipped = Collect(cells, mover, row, column);
            if (!flipped.empty()) moves.push_back({row, column, std::move(flipped)});
        }
    return moves;
}

Cells Play(Cells cells, const Move& move, Colour mover) {
    cells[std::size_t(move.Row * 8 + move.Column)] = mover;
    for (const auto& [r, c] : move.Flipped) cells[std::size_t(r * 8 + c)] = mover;
    return cells;
}

NodeImage Node(const Cells& cells, Colour mover) { return Node(Moves(cells, mover)); }

// Byte 0 holds the move count and bytes 1..n each move's offset k in two-byte units. Move i's data
// starts at byte 2k + 4: row, column, flip count, one undefined byte, then the flips as row and
// column pairs. k advances by flips + 4, eight bytes plus two per flip. The first k is (n + 2) /
// 2, so the records start after the offset bytes: with n = 3, k = 2 and the first row byte is 8.
NodeImage Node(const std::vector<Move>& moves) {
    NodeImage image;
    auto put = [&](std::size_t at, std::uint8_t value) {
        if (image.Bytes.size() <= at) {
            image.Bytes.resize(at + 1);
            image.Defined.resize(at + 1);
        }
        image.Bytes[at] = value;
        image.Defined[at] = true;
    };
    // With no moves the image is five bytes, and only byte 0, the zero count, is defined.
    if (moves.empty()) {
        put(0, 0);
        image.Bytes.resize(5);
        image.Defined.resize(5);
        return image;
    }
    const std::size_t n = moves.size();
    put(0, std::uint8_t(n));
    std::size_t k = (n + 2) / 2;
    for (std::size_t i = 0; i < n; ++i) {
        put(1 + i, std::uint8_t(k));
        const std::size_t at = 2 * k;
        image.Bytes.resize(std::max(image.Bytes.size(), at + 4));
        image.Defined.resize(image.Bytes.size());
        put(at + 4, std::uint8_t(moves[i].Row));
        put(at + 5, std::uint8_t(moves[i].Column));
        put(at + 6, std::uint8_t(moves[i].Flipped.size()));
        image.Bytes.resize(std::max(image.Bytes.size(), at + 8));
        image.Defined.resize(image.Bytes.size());
        for (std::size_t j = 0; j < moves[i].Flipped.size(); ++j) {
            put(at + 8 + 2 * j, std::uint8_t(moves[i].Flipped[j].first));
            put(at + 9 + 2 * j, std::uint8_t(moves[i].Flipped[j].second));
        }
        k += moves[i].Flipped.size() + 4;
    }
    return image;
}

Perft Count(const Cells& cells, Colour mover, int depth) {
    Perft perft;
    CountInto(cells, mover, depth, 0, false, perft);
    return perft;
}

std::vector<int> RootScores(const Cells& cells, int rootPly, int bound) {
    // The starting score is White discs minus Black discs; one score follows for each root move,
    // in Moves order.
    int balance = 0;
    for (std::uint8_t cell : cells) balance += cell == White ? 1 : cell == Black ? -1 : 0;
    std::vector<int> scores;
    for (const Move& move : Moves(cells, ColourOfPly(rootPly)))
        scores.push_back(ScoreMove(cells, move, rootPly, balance, bound));
    return scores;
}

// A pass swaps the side without using up a ply, so plies counts moves played. It gives nullopt if
// the game ends first or both sides are stuck at the end; otherwise the returned side always has a
// move.
std::optional<Reached> RandomPosition(std::mt19937& random, int plies) {
    Cells cells = StartCells();
    Colour side = White;
    for (int ply = 0; ply < plies; ++ply) {
        std::vector<Move> moves = Moves(cells, side);
        if (moves.empty()) {
            side = Other(side);
            moves = Moves(cells, side);
            if (moves.empty()) return std::nullopt;
        }
        cells = Play(cells, moves[random() % moves.size()], side);
        side = Other(side);
    }
    if (Moves(cells, side).empty()) {
        side = Other(side);
        if (Moves(cells, side).empty()) return std::nullopt;
    }
    return Reached{cells, side};
}

}  // namespace treescan::oracle
