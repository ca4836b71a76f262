#pragma once
// The order in which the exact search tries moves: the table's move first;
// far from the end by the fitted weights' judgement of the position reached,
// searched a few plies ahead the further from the end (or a one-ply look at
// a rough midgame score without them); nearer the end
// by the opponent's replies, odd regions, corners and frontier.

#include "plugin/ironwood/EndgameCounter.h"

#include <cstdint>

namespace ironwood {

class TEndgameHash;
class TPatternWeights;

struct TOrderedMove {
    int Square;
    std::uint64_t Flips;
    int Value;
};

// The fitted weights' judgement of (own, opp), own to move, depth plies ahead
// by alpha-beta within (alpha, beta), in hundredths of a disc; a finished
// game scores its final difference. Counts its nodes in count and returns 0
// once it saw the stop flag.
int FittedSearch(TEndgameCounter& count, const TPatternWeights& weights, std::uint64_t own, std::uint64_t opp,
                 int depth, int alpha, int beta);

// The legal moves in moves for own (to move, empties empty squares) into
// list, in the order to try them; returns how many. hashMove, when it is one
// of them, comes first. weights: nullptr orders by mobility alone.
// prefetch: when given, each child's bucket is loaded into the cache, since
// the child is searched soon. The one-ply look counts its nodes in count.
int OrderMoves(TEndgameCounter& count, const TPatternWeights* weights, const TEndgameHash* prefetch,
               std::uint64_t own, std::uint64_t opp, std::uint64_t moves, int hashMove, int empties,
               TOrderedMove* list);

}  // namespace ironwood
