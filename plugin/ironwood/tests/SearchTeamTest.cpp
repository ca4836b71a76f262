// The midgame search on several threads: at a fixed depth the move and score
// of one thread (Othello's table holds only bounds of the depth asked while
// every thread is in the same iteration), the analysis's steps the same on
// any number of threads, and the stop flag ending every thread wherever it
// comes.
#include "plugin/ironwood/Analysis.h"
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/PatternWeights.h"
#include "plugin/ironwood/SearchTeam.h"
#include "plugin/ironwood/tests/RandomPlay.h"
#include "plugin/ironwood/tests/RepositoryWeights.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace ironwood {
namespace {

std::vector<test::TRandomPosition> MidgamePositions(unsigned seed, std::initializer_list<int> empties) {
    std::mt19937_64 random(seed);
    std::vector<test::TRandomPosition> positions;
    for (int e : empties) {
        test::TRandomPosition p = test::RandomPosition(random, e);
        if (!LegalMoves(p.Own, p.Opp))
            std::swap(p.Own, p.Opp);
        if (LegalMoves(p.Own, p.Opp))
            positions.push_back(p);
    }
    return positions;
}

TEST(SearchTeam, AFixedDepthGivesTheMoveAndScoreOfOneThread) {
    struct Case {
        const char* Evaluation;
        const TPatternWeights* Weights;
        int Depth;
    } cases[] = {{"hand-set", nullptr, 6}, {"fitted", &RepositoryWeights(), 6}};
    for (const Case& c : cases) {
        for (const test::TRandomPosition& p : MidgamePositions(31, {50, 44, 38, 30, 24})) {
            SCOPED_TRACE(std::string(c.Evaluation) + ", empties " + std::to_string(64 - PopCount(p.Own | p.Opp)));
            TSearchLimits limits;
            limits.MaxDepth = c.Depth;
            TTranspositionTable alone(1 << 20);
            const TSearchResult expected = TSearch(alone, c.Weights).Run(p.Own, p.Opp, limits);
            for (int threads : {2, 3}) {
                TTranspositionTable shared(1 << 20);
                TSearchTeam team(threads, shared, c.Weights);
                ASSERT_EQ(team.Size(), threads);
                const TSearchResult result = team.Run(p.Own, p.Opp, limits);
                EXPECT_EQ(result.Square, expected.Square) << threads << " threads";
                EXPECT_EQ(result.Score, expected.Score) << threads << " threads";
                EXPECT_EQ(result.Depth, expected.Depth) << threads << " threads";
            }
        }
    }
}

// Every move's score at each depth, as the analysis asks for them: the same
// on one thread and on several.
TEST(SearchTeam, EveryMoveIsScoredAsOnOneThread) {
    for (const test::TRandomPosition& p : MidgamePositions(5, {46, 34})) {
        std::vector<TScoredMove> guesses;
        for (std::uint64_t moves = LegalMoves(p.Own, p.Opp); moves; moves = WithoutFirst(moves))
            guesses.push_back({FirstSquare(moves), 0});
        TTranspositionTable alone(1 << 20), shared(1 << 20);
        TSearchTeam team(3, shared, &RepositoryWeights());
        for (int depth = 1; depth <= 6; ++depth) {
            const std::vector<TScoredMove> expected =
                TSearch(alone, &RepositoryWeights()).ScoreEveryMove(p.Own, p.Opp, depth, guesses, nullptr);
            const std::vector<TScoredMove> scored = team.ScoreEveryMove(p.Own, p.Opp, depth, guesses, nullptr);
            ASSERT_EQ(scored.size(), expected.size());
            for (std::size_t i = 0; i < scored.size(); ++i) {
                EXPECT_EQ(scored[i].Square, expected[i].Square);
                EXPECT_EQ(scored[i].Score, expected[i].Score) << SquareName(scored[i].Square) << " depth " << depth;
            }
            // The next depth around these scores, as the analysis does.
            guesses = expected;
        }
    }
}

TEST(SearchTeam, TheAnalysisReportsTheSameStepsOnAnyNumberOfThreads) {
    constexpr int Depth = 6;
    const test::TRandomPosition p = MidgamePositions(12, {40}).at(0);
    std::vector<std::vector<TAnalysedMove>> first;
    for (int threads : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        TAnalysis analysis(4 << 20, &RepositoryWeights(), threads);
        std::atomic<bool> stop{false};
        std::vector<std::vector<TAnalysedMove>> steps;
        analysis.Run(p.Own, p.Opp, stop, [&](const std::vector<TAnalysedMove>& moves) {
            steps.push_back(moves);
            if (moves.front().Depth >= Depth)
                stop = true;
        });
        ASSERT_EQ(steps.size(), std::size_t(Depth));
        if (first.empty()) {
            first = steps;
            continue;
        }
        for (std::size_t step = 0; step < steps.size(); ++step)
            for (std::size_t i = 0; i < steps[step].size(); ++i) {
                const TAnalysedMove& a = first[step][i];
                const TAnalysedMove& b = steps[step][i];
                EXPECT_TRUE(a.Square == b.Square && a.Fine == b.Fine && a.Depth == b.Depth)
                    << "step " << step + 1 << " place " << i;
            }
    }
}

// Raised before the call, and from another thread deep in a search that
// would go on for hours: every thread ends (the call returns, its helpers
// joined) with a legal move.
TEST(SearchTeam, AStopReachesEveryThread) {
    const test::TRandomPosition p = MidgamePositions(3, {52}).at(0);
    const std::uint64_t legal = LegalMoves(p.Own, p.Opp);
    {
        const std::atomic<bool> stop{true};
        TTranspositionTable table(1 << 20);
        TSearchTeam team(3, table, nullptr);
        TSearchLimits limits;
        limits.MaxDepth = 40;
        limits.Stop = &stop;
        const TSearchResult result = team.Run(p.Own, p.Opp, limits);
        EXPECT_TRUE(legal & SquareBit(result.Square));
        EXPECT_EQ(result.Depth, 0);
        EXPECT_TRUE(team.ScoreEveryMove(p.Own, p.Opp, 30, {{result.Square, 0}}, &stop).empty());
    }
    // The stop comes once a child of the root holds a result of depth 5 or
    // more: the search is then at depth 6 or deeper, past depth 5.
    std::vector<std::uint64_t> children;
    for (std::uint64_t moves = legal; moves; moves = WithoutFirst(moves)) {
        const std::uint64_t flips = Flips(p.Own, p.Opp, FirstSquare(moves));
        children.push_back(PositionKey(p.Opp & ~flips, p.Own | flips | SquareBit(FirstSquare(moves))));
    }
    std::atomic<bool> stop{false};
    TTranspositionTable table(1 << 20);
    TSearchResult result;
    std::atomic<bool> returned{false};
    std::thread search([&] {
        TSearchTeam team(3, table, nullptr);
        TSearchLimits limits;
        limits.MaxDepth = 40;
        limits.Stop = &stop;
        result = team.Run(p.Own, p.Opp, limits);
        returned = true;
    });
    const auto deepEnough = [&] {
        for (std::uint64_t key : children)
            if (const std::optional<TTableEntry> entry = table.Probe(key); entry && entry->Depth >= 5)
                return true;
        return false;
    };
    while (!deepEnough() && !returned)
        std::this_thread::yield();
    stop = true;
    search.join();
    EXPECT_TRUE(legal & SquareBit(result.Square));
    EXPECT_GE(result.Depth, 5);
    EXPECT_LT(result.Depth, 40);
}

}  // namespace
}  // namespace ironwood
