// The selective cut in the midgame search: off, nothing changes (the
// fixed-depth levels keep their moves); on, the search still answers with a
// legal move and a score a search can give, and does less work for it.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Levels.h"
#include "plugin/ironwood/PatternWeights.h"
#include "plugin/ironwood/SearchTeam.h"
#include "plugin/ironwood/tests/RandomPlay.h"
#include "plugin/ironwood/tests/RepositoryWeights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace ironwood {
namespace {

std::vector<test::TRandomPosition> Positions() {
    std::mt19937_64 random(23);
    std::vector<test::TRandomPosition> positions;
    for (int empties : {56, 48, 44, 40, 36, 30, 26, 22, 16}) {
        test::TRandomPosition p = test::RandomPosition(random, empties);
        if (!LegalMoves(p.Own, p.Opp))
            std::swap(p.Own, p.Opp);
        if (LegalMoves(p.Own, p.Opp))
            positions.push_back(p);
    }
    return positions;
}

// Every fit alike: the deep score is the shallow one, give or take sigma.
TProbCut Uniform(float sigma, float threshold) {
    TProbCut table;
    for (auto& stage : table.Fits)
        for (TProbCutFit& fit : stage)
            fit = {1.0F, 0.0F, sigma};
    table.Threshold = threshold;
    return table;
}

TSearchResult Search(const test::TRandomPosition& p, const TPatternWeights* weights, const TProbCut* cut, int depth) {
    TTranspositionTable table(1 << 20);
    TSearch search(table, weights);
    TSearchLimits limits;
    limits.MaxDepth = depth;
    limits.ProbCut = cut;
    return search.Run(p.Own, p.Opp, limits);
}

TEST(ProbCut, OnlyTheTimedLevelCuts) {
    for (int level = LowestLevel; level <= HighestLevel; ++level)
        EXPECT_EQ(LevelSettings(level).ProbCut, level == HighestLevel) << level;
}

// A cut that can never fire, one without a usable fit and one without
// weights to fit it to: the full-width search, node for node.
TEST(ProbCut, ACutThatCannotFireChangesNothing) {
    const TProbCut unreachable = Uniform(1e6F, ProbCutThreshold), unfitted{};
    const TProbCut tight = Uniform(10.0F, 1.0F);
    for (const test::TRandomPosition& p : Positions()) {
        const TSearchResult full = Search(p, &RepositoryWeights(), nullptr, 6);
        for (const TProbCut* cut : {&unreachable, &unfitted}) {
            const TSearchResult same = Search(p, &RepositoryWeights(), cut, 6);
            EXPECT_EQ(same.Square, full.Square);
            EXPECT_EQ(same.Score, full.Score);
            EXPECT_EQ(same.Nodes, full.Nodes);
        }
        const TSearchResult handSet = Search(p, nullptr, nullptr, 5);
        const TSearchResult handSetCut = Search(p, nullptr, &tight, 5);
        EXPECT_EQ(handSetCut.Square, handSet.Square);
        EXPECT_EQ(handSetCut.Score, handSet.Score);
        EXPECT_EQ(handSetCut.Nodes, handSet.Nodes);
    }
}

TEST(ProbCut, ACuttingSearchAnswersLegallyWithLessWork) {
    const TProbCut tight = Uniform(30.0F, 1.0F);
    std::uint64_t fullNodes = 0, cutNodes = 0;
    for (const TProbCut* cut : {&tight, &BuiltInProbCut()}) {
        for (const test::TRandomPosition& p : Positions()) {
            const int empties = 64 - PopCount(p.Own | p.Opp);
            const TSearchResult full = Search(p, &RepositoryWeights(), nullptr, 8);
            const TSearchResult result = Search(p, &RepositoryWeights(), cut, 8);
            EXPECT_TRUE(LegalMoves(p.Own, p.Opp) & SquareBit(result.Square));
            EXPECT_EQ(result.Depth, std::min(8, empties));
            EXPECT_LE(std::abs(result.Score), 64 * DiscValue);
            if (cut == &tight) {
                fullNodes += full.Nodes;
                cutNodes += result.Nodes;
            }

            // Every move scored, each inside what a search can give.
            TTranspositionTable table(1 << 20);
            TSearch search(table, &RepositoryWeights());
            search.UseProbCut(cut);
            std::vector<TScoredMove> guesses;
            for (std::uint64_t moves = LegalMoves(p.Own, p.Opp); moves; moves = WithoutFirst(moves))
                guesses.push_back({FirstSquare(moves), 0});
            const std::vector<TScoredMove> scored = search.ScoreEveryMove(p.Own, p.Opp, 6, guesses, nullptr);
            ASSERT_EQ(scored.size(), guesses.size());
            for (const TScoredMove& move : scored)
                EXPECT_LE(std::abs(move.Score), 64 * DiscValue) << SquareName(move.Square);
        }
    }
    EXPECT_LT(cutNodes, fullNodes / 2);
}

// Two threads, the helpers cutting as the leading one does.
TEST(ProbCut, ATeamSearchWithTheCutAnswersLegally) {
    for (const test::TRandomPosition& p : Positions()) {
        TTranspositionTable table(1 << 20);
        TSearchTeam team(2, table, &RepositoryWeights());
        TSearchLimits limits;
        limits.MaxDepth = 7;
        limits.ProbCut = &BuiltInProbCut();
        const TSearchResult result = team.Run(p.Own, p.Opp, limits);
        EXPECT_TRUE(LegalMoves(p.Own, p.Opp) & SquareBit(result.Square));
        EXPECT_LE(std::abs(result.Score), 64 * DiscValue);
    }
}

}  // namespace
}  // namespace ironwood
