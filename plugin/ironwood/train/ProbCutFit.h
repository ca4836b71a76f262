#pragma once
// The fit behind the midgame's selective cut (ProbCut.h): positions from
// the measuring openings played on a few plies, each searched at every
// depth up to ProbCutMaxDepth, and for every deep depth and stage the line
// that predicts the deep score from the shallow one, with its error.

#include "plugin/ironwood/ProbCut.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace ironwood {
class TSearch;
}

namespace ironwood::train {

struct TLineFit {
    double A = 0, B = 0;
    double Sigma = 0;  // the residuals' standard deviation (n - 2 degrees of freedom)
    std::size_t Count = 0;
};

// Least squares y = A·x + B over points (x, y). Fewer than three points or
// one x alone: A = B = Sigma = 0.
TLineFit FitLine(const std::vector<std::pair<double, double>>& points);

struct TProbCutSample {
    int Empties = 0;
    int Scores[ProbCutMaxDepth + 1] = {};  // [d]: the full-width search's score at d plies; [0] unused
};

// Every deep depth's fit in every stage, from samples whose empties exceed
// the deep depth (a search to the end is not guessed). A stage with fewer
// than minCount samples for a depth takes the nearest stage's fit that has
// them; with none anywhere that depth cuts nowhere. counts[stage][depth]:
// the samples behind each own fit.
TProbCut FitProbCut(const std::vector<TProbCutSample>& samples, std::size_t minCount,
                    std::vector<std::vector<std::size_t>>* counts = nullptr);

// The position after a transcript ("f5d6c3", the standard orientation),
// the side to move first; false on a square that is not a legal move.
bool PlayTranscript(const std::string& transcript, std::uint64_t& own, std::uint64_t& opp);

// The position after plies more moves from (own, opp): the best of a
// 2-ply search, or one in four a random move. False when the game ends
// first.
bool PlayOn(TSearch& search, std::mt19937_64& random, int plies, std::uint64_t& own, std::uint64_t& opp);

// The full-width scores of (own, opp) at depths 1..maxDepth (at most
// ProbCutMaxDepth and the empties less one).
TProbCutSample ScoreAtDepths(TSearch& search, std::uint64_t own, std::uint64_t opp, int maxDepth);

// ProbCutTable.cpp's text for table, headed by the command that made it.
std::string ProbCutSource(const TProbCut& table, const std::string& command);

}  // namespace ironwood::train
