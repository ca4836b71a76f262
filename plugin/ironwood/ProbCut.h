#pragma once
// Multi-ProbCut (Buro's selective search): at a node searched d plies
// deep, a search of only ProbCutShallowDepth(d) plies gives v, and the deep
// score is predicted as A·v + B with an error of Sigma; when the
// prediction clears beta by Threshold·Sigma (or falls short of alpha by as
// much) the node is cut without the deep search. A, B and Sigma are fitted
// for every deep depth and stage of the game (`ironwood-train probcut`),
// on the fitted evaluation: the cut is for searches that use it.

namespace ironwood {

struct TProbCutFit {
    float A = 0, B = 0, Sigma = 0;  // hundredths of a disc; A <= 0: no fit, no cut

    constexpr bool Usable() const { return A > 0; }
};

// Deep depths from ProbCutMinDepth up to ProbCutMaxDepth have fits of
// their own; deeper ones take the deepest's.
constexpr int ProbCutMinDepth = 3, ProbCutMaxDepth = 12;
// Stages of eight empty squares: 0-7, 8-15, ..., 56-63.
constexpr int ProbCutStageEmpties = 8, ProbCutStages = 8;
// The cut's threshold in standard errors: the one the match was played
// with, chosen among those `ironwood-train probcut` tries (bench/RESULTS.md).
constexpr float ProbCutThreshold = 1.5F;

struct TProbCut {
    TProbCutFit Fits[ProbCutStages][ProbCutMaxDepth + 1] = {};
    float Threshold = ProbCutThreshold;

    // The fit for a node depth plies deep with empties empty squares.
    constexpr const TProbCutFit& Fit(int depth, int empties) const {
        const int d = depth > ProbCutMaxDepth ? ProbCutMaxDepth : depth;
        const int stage = empties < 0 ? 0 : empties / ProbCutStageEmpties;
        return Fits[stage < ProbCutStages ? stage : ProbCutStages - 1][d < 0 ? 0 : d];
    }
};

// The shallow search's depth for a deep one: about half of it and of the
// same parity (scores swing between odd and even depths), at least 1.
constexpr int ProbCutShallowDepth(int depth) {
    const int half = depth / 2;
    const int shallow = ((depth - half) % 2 != 0) ? half - 1 : half;
    return shallow < 1 ? 1 : shallow;
}

// The fitted table built into the engine (ProbCutTable.cpp).
const TProbCut& BuiltInProbCut();

}  // namespace ironwood
