#pragma once
// The static evaluation of a midgame position for the side to move, in
// hundredths of a disc, so that it lives on the same scale as a finished
// game's margin (FinalScore). It weighs what decides Othello games long
// before the discs are counted: mobility and potential mobility, corners
// and the squares that give them away, stable edge discs, and parity; the
// weights move with the stage of the game.

#include <cstdint>

namespace ironwood {

constexpr int DiscValue = 100;
// Midgame scores stay strictly inside the range of finished games, so a
// proven result always beats an estimate.
constexpr int MaxEvaluation = 60 * DiscValue;
constexpr int Infinity = 30000;

// The final margin of a game that is over: own discs minus opponent discs,
// the empty squares going to the winner.
int FinalScore(std::uint64_t own, std::uint64_t opp);

// Discs of each side that can never be turned: the runs from an owned
// corner along its two edges, and full edges. A lower bound on stability,
// cheap enough for every leaf.
std::uint64_t StableEdgeDiscs(std::uint64_t set, std::uint64_t other);

int Evaluate(std::uint64_t own, std::uint64_t opp);

}  // namespace ironwood
