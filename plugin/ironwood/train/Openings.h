#pragma once
// Openings for measuring: many different, balanced positions, so that
// pairings at a fixed depth stop replaying the same few games. Each is a
// line of random plies from the start, kept when a search scores it within
// a few discs and no mirror or rotation of it is kept already.

#include <cstdint>
#include <string>
#include <vector>

namespace ironwood {
class TPatternWeights;
}

namespace ironwood::train {

struct TOpeningSettings {
    int Count = 1000;     // openings to make
    int Plies = 8;        // random plies in each
    int Depth = 12;       // plies of the search that judges them
    int WithinDiscs = 4;  // the most the side to move may be ahead or behind
};

// The openings' transcripts ("f5d6c3...", the standard game's orientation),
// in the order they were found; the same for the same seed. Lines with a
// pass or a finished game are drawn again. Fewer than Count when a thousand
// draws in a row find none that is new and balanced. weights: nullptr for
// the hand-set evaluation.
std::vector<std::string> MakeOpenings(const TOpeningSettings& settings, const TPatternWeights* weights,
                                      std::uint64_t seed);

// The square as the usual transcript names it: Ironwood's first mover owns
// d4 and e5 at the start, the standard game's Black d5 and e4, so Ironwood's
// row r is the transcript's row 8 - r.
std::string TranscriptSquareName(int square);

// The least of the eight mirrors and rotations of (own, opp), the same for
// every member of a class of positions that play alike.
std::pair<std::uint64_t, std::uint64_t> CanonicalPosition(std::uint64_t own, std::uint64_t opp);

}  // namespace ironwood::train
