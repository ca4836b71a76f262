#include "plugin/ironwood/Analysis.h"

#include "plugin/ironwood/Evaluation.h"
#include "plugin/ironwood/ProbCut.h"
#include "plugin/ironwood/Search.h"
#include "plugin/ironwood/SearchTeam.h"

#include <algorithm>
#include <array>

namespace ironwood {

namespace {

// The midgame steps stop this many plies short of the end: with one thread
// on FFO-like positions the last of them takes about 5 % of the time the
// solver then needs for every move (at 20 empties depth 8, some 0.05 s
// against 1-4 s; at 24 depth 12, 2 s against 40 s). Below 14 empties one
// step orders the moves for the solver.
constexpr int ExactGap = 12;

bool Before(const TAnalysedMove& a, const TAnalysedMove& b) {
    if (a.Score != b.Score)
        return a.Score > b.Score;
    if (a.Fine != b.Fine)
        return a.Fine > b.Fine;
    return a.Square < b.Square;
}

}  // namespace

int LastMidgameDepth(int empties) {
    return std::max(1, empties - ExactGap);
}

int DiscsOf(int hundredths) {
    const int discs = (hundredths >= 0 ? hundredths + DiscValue / 2 : hundredths - DiscValue / 2) / DiscValue;
    return std::clamp(discs, -64, 64);
}

TAnalysis::TAnalysis(std::size_t hashBudget, const TPatternWeights* weights, int threads)
    : Weights(weights), Threads(threads) {
    // Shared as the player shares it: half for the solver, the rest for the
    // midgame table. The exact scores come out the same on any number of
    // threads.
    Solver = std::make_unique<TEndgameSolver>(hashBudget / 2, threads);
    Solver->UseWeights(weights);
    const std::size_t used = Solver->HashBytes();
    Table = std::make_unique<TTranspositionTable>(hashBudget > used ? hashBudget - used : 0);
}

TAnalysis::~TAnalysis() = default;

void TAnalysis::Run(std::uint64_t own, std::uint64_t opp, const std::atomic<bool>& stop, const TReport& report) {
    NodeCount = 0;
    const std::uint64_t legal = LegalMoves(own, opp);
    if (!legal)
        return;
    // What an earlier call left would make the scores depend on it. The
    // solver's table may stay: its results are exact whatever it holds.
    Table->Clear();
    const int empties = 64 - PopCount(own | opp);

    std::vector<TScoredMove> guesses;
    for (std::uint64_t moves = legal; moves; moves = WithoutFirst(moves))
        guesses.push_back({FirstSquare(moves), 0});
    std::vector<TAnalysedMove> analysed(guesses.size());

    const int lastMidgame = std::min(LastMidgameDepth(empties), empties);
    // Each move's score at the last two depths: scores swing between odd
    // and even depths, so the one two steps back is the better guess.
    std::array<int, 64> older{}, last{};
    {
        // Its helpers end before the solver starts.
        TSearchTeam team(Threads, *Table, Weights);
        // Selective, as level 5: deeper in the same time, each move's score
        // within half a disc of the full-width one on average.
        team.UseProbCut(&BuiltInProbCut());
        for (int depth = 1; depth <= lastMidgame; ++depth) {
            if (depth > 2)
                for (TScoredMove& guess : guesses)
                    guess.Score = older[std::size_t(guess.Square)];
            const std::vector<TScoredMove> scored = team.ScoreEveryMove(own, opp, depth, guesses, &stop);
            NodeCount += team.Nodes();
            if (scored.empty())
                return;
            older = last;
            for (const TScoredMove& move : scored)
                last[std::size_t(move.Square)] = move.Score;
            for (std::size_t i = 0; i < scored.size(); ++i)
                analysed[i] = {scored[i].Square, DiscsOf(scored[i].Score), depth, false, scored[i].Score};
            std::stable_sort(analysed.begin(), analysed.end(), Before);
            // The next step searches in this order, around these scores.
            for (std::size_t i = 0; i < analysed.size(); ++i)
                guesses[i] = {analysed[i].Square, analysed[i].Fine};
            report(analysed);
        }
    }

    // The best moves first: the solver's table then holds the lines that
    // matter most when it comes to the others.
    for (const TScoredMove& guess : guesses) {
        const std::uint64_t flips = Flips(own, opp, guess.Square);
        const TEndgameResult result =
            Solver->Solve(opp & ~flips, own | flips | SquareBit(guess.Square), -64, 64, &stop);
        NodeCount += result.Nodes;
        if (result.Aborted)
            return;
        // At -64 or 64 the window's edge is the bound and the score alike.
        const int score = std::clamp(-result.Score, -64, 64);
        const auto move = std::find_if(analysed.begin(), analysed.end(),
                                       [&guess](const TAnalysedMove& m) { return m.Square == guess.Square; });
        *move = {guess.Square, score, empties - 1, true, score * DiscValue};
        std::stable_sort(analysed.begin(), analysed.end(), Before);
        report(analysed);
    }
}

}  // namespace ironwood
