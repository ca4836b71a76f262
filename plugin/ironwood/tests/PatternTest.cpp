// The fitted evaluation: pattern indices that follow the moves, the weights
// file's checks, and the weights kept in the repository (symmetric, and
// close to the exact score where the solver knows it).
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Endgame.h"
#include "plugin/ironwood/PatternWeights.h"
#include "plugin/ironwood/Patterns.h"
#include "plugin/ironwood/Search.h"
#include "plugin/ironwood/tests/RandomPlay.h"
#include "plugin/ironwood/tests/RepositoryWeights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

namespace ironwood {
namespace {

TEST(Patterns, EverySquareIsCoveredAndIndicesFollowTheMovesOfWholeGames) {
    for (int square = 0; square < 64; ++square)
        EXPECT_GE(SquarePatterns(square).Count, 3) << SquareName(square);

    std::mt19937_64 random(5);
    for (int game = 0; game < 200; ++game) {
        std::uint64_t a = StartOwn, b = StartOpp;  // A moves first
        TPatternState state = PatternStateOf(a, b, true);
        for (;;) {
            std::uint64_t& mover = state.AToMove ? a : b;
            std::uint64_t& other = state.AToMove ? b : a;
            std::uint64_t moves = LegalMoves(mover, other);
            if (!moves) {
                if (!LegalMoves(other, mover))
                    break;
                state.AToMove = !state.AToMove;
                continue;
            }
            for (int skip = int(random() % std::uint64_t(PopCount(moves))); skip > 0; --skip)
                moves = WithoutFirst(moves);
            const int square = FirstSquare(moves);
            const std::uint64_t flipped = Flips(mover, other, square);
            PlayOnPatterns(state, square, flipped);
            mover |= flipped | SquareBit(square);
            other &= ~flipped;
            const TPatternState fresh = PatternStateOf(a, b, state.AToMove);
            ASSERT_EQ(state.Index, fresh.Index) << "game " << game << " after " << SquareName(square);
        }
    }
}

TEST(Patterns, ASymmetryOfAShapeGivesItsConfigurationsOneRepresentative) {
    // An edge read from either end, a corner across its diagonal; the 2x5
    // corner has no symmetry of its own.
    const std::vector<std::uint32_t> edge = ShapeRepresentatives(0), corner = ShapeRepresentatives(1),
                                     wide = ShapeRepresentatives(2);
    // The edge with one own disc on a1 and the same on h1.
    EXPECT_EQ(edge[1], edge[std::size_t(std::pow(3, 7))]);
    // b1 against a2 in the 3x3 corner.
    EXPECT_EQ(corner[3], corner[27]);
    EXPECT_NE(wide[3], wide[std::size_t(std::pow(3, 4)) * 3]);
    for (std::size_t i = 0; i < wide.size(); ++i)
        ASSERT_EQ(wide[i], i);
}

TEST(PatternWeights, TheFileMeetsEveryDamageWithAMessage) {
    std::vector<TStageWeights> stages(WeightStages);
    for (TStageWeights& stage : stages)
        stage.Weights.assign(std::size_t(WeightsPerStage()), 7);
    const std::vector<unsigned char> good = WeightsFileBytes(stages);
    struct Case {
        const char* Name;
        std::size_t Offset;  // the byte changed, or the new size when Truncate
        bool Truncate;
        const char* Message;
    } cases[] = {
        {"magic", 0, false, "not an Ironwood weights file"},
        {"version", 8, false, "another version"},
        {"stages", 12, false, "another version"},
        {"a weight", good.size() / 2, false, "checksum"},
        {"the checksum", 24, false, "checksum"},
        {"cut short", good.size() - 1, true, "bytes, expected"},
        {"no header", 10, true, "not an Ironwood weights file"},
    };
    TPatternWeights weights;
    std::string error;
    ASSERT_TRUE(weights.Load(good.data(), good.size(), error)) << error;
    for (const Case& c : cases) {
        std::vector<unsigned char> bad = good;
        if (c.Truncate)
            bad.resize(c.Offset);
        else
            bad[c.Offset] ^= 0x10;
        error.clear();
        EXPECT_FALSE(weights.Load(bad.data(), bad.size(), error)) << c.Name;
        EXPECT_NE(error.find(c.Message), std::string::npos) << c.Name << ": " << error;
    }
    EXPECT_FALSE(weights.LoadFile("/nonexistent/patterns.weights", error));
    EXPECT_NE(error.find("/nonexistent/patterns.weights"), std::string::npos) << error;
}

TEST(PatternWeights, TheRepositorysWeightsJudgeEveryOrientationAlikeAndSeeBothSidesFairly) {
    const TPatternWeights& weights = RepositoryWeights();
    std::mt19937_64 random(11);
    for (int i = 0; i < 300; ++i) {
        const test::TRandomPosition p = test::RandomPosition(random, 4 + i % 56);
        const int score = weights.Evaluate(p.Own, p.Opp);
        for (int symmetry = 1; symmetry < 8; ++symmetry)
            ASSERT_EQ(weights.Evaluate(test::Transform(p.Own, symmetry), test::Transform(p.Opp, symmetry)), score)
                << "position " << i << ", symmetry " << symmetry;
        // The same discs seen from the other side, through B's view of the
        // tables, score as A's view does.
        const TPatternState asB = PatternStateOf(p.Opp, p.Own, false);
        ASSERT_EQ(weights.Evaluate(asB, 64 - PopCount(p.Own | p.Opp)), score) << "position " << i;
    }
}

TEST(PatternWeights, TheRepositorysWeightsComeCloseToTheSolversScores) {
    // Positions of random games a few moves before the end: the fit's own
    // data are better played, so this bound is loose; a broken table (wrong
    // side, wrong stage) misses it by far.
    const TPatternWeights& weights = RepositoryWeights();
    TEndgameSolver solver(std::size_t(8) << 20);
    std::mt19937_64 random(3);
    double errors = 0, hand = 0;
    constexpr int Positions = 60;
    for (int i = 0; i < Positions; ++i) {
        test::TRandomPosition p = test::RandomPosition(random, 12);
        if (!LegalMoves(p.Own, p.Opp))
            std::swap(p.Own, p.Opp);
        const int exact = solver.Solve(p.Own, p.Opp, -65, 65).Score;
        errors += std::fabs(weights.Evaluate(p.Own, p.Opp) / 100.0 - exact);
        hand += std::fabs(Evaluate(p.Own, p.Opp) / 100.0 - exact);
    }
    EXPECT_LT(errors / Positions, 12.0);
    EXPECT_LT(errors, hand) << "the fitted weights should judge better than the hand-set evaluation";
    // The start is even, give or take a disc or two.
    EXPECT_LT(std::abs(weights.Evaluate(StartOwn, StartOpp)), 400);
}

TEST(PatternWeights, TheSearchScoresLikeTheWeightsAtItsLeaves) {
    // A one-ply search is the best child's evaluation: what the incremental
    // indices give must be what the position gives from scratch.
    const TPatternWeights& weights = RepositoryWeights();
    TTranspositionTable table(1 << 20);
    TSearch search(table, &weights);
    std::mt19937_64 random(8);
    for (int i = 0; i < 50; ++i) {
        const test::TRandomPosition p = test::RandomPosition(random, 20 + i % 30);
        if (!LegalMoves(p.Own, p.Opp))
            continue;
        int best = -Infinity;
        for (std::uint64_t moves = LegalMoves(p.Own, p.Opp); moves; moves = WithoutFirst(moves)) {
            const int square = FirstSquare(moves);
            const std::uint64_t flipped = Flips(p.Own, p.Opp, square);
            const std::uint64_t own = p.Opp & ~flipped, opp = p.Own | flipped | SquareBit(square);
            const int child = LegalMoves(own, opp) || !LegalMoves(opp, own) ? -weights.Evaluate(own, opp)
                                                                            : weights.Evaluate(opp, own);
            best = std::max(best, LegalMoves(own, opp) || LegalMoves(opp, own) ? child : -FinalScore(own, opp));
        }
        TSearchLimits limits;
        limits.MaxDepth = 1;
        EXPECT_EQ(search.Run(p.Own, p.Opp, limits).Score, best) << "position " << i;
    }
}

}  // namespace
}  // namespace ironwood
