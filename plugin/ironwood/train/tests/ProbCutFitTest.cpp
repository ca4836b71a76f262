// The selective cut's fit: the line through the samples and its error, per
// deep depth and stage, the stages without data borrowing a neighbour's,
// and the openings read back as the search plays them.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/train/ProbCutFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ironwood::train {
namespace {

TEST(ProbCutFit, TheLineAndItsErrorAreRecovered) {
    std::vector<std::pair<double, double>> exact, noisy;
    for (int x = -9; x <= 9; ++x) {
        exact.emplace_back(x * 100, 0.9 * x * 100 - 35);
        // A residual of +-40 at every x: the same line, sigma 40 on n - 2.
        noisy.emplace_back(x * 100, 2.0 * x * 100 + 7 + 40);
        noisy.emplace_back(x * 100, 2.0 * x * 100 + 7 - 40);
    }
    const TLineFit line = FitLine(exact);
    EXPECT_NEAR(line.A, 0.9, 1e-9);
    EXPECT_NEAR(line.B, -35, 1e-6);
    EXPECT_NEAR(line.Sigma, 0, 1e-6);
    EXPECT_EQ(line.Count, exact.size());
    const TLineFit spread = FitLine(noisy);
    EXPECT_NEAR(spread.A, 2.0, 1e-9);
    EXPECT_NEAR(spread.B, 7, 1e-6);
    EXPECT_NEAR(spread.Sigma, 40 * std::sqrt(38.0 / 36.0), 1e-6);

    // Too few points, or every x alike: no line, so no cut.
    EXPECT_EQ(FitLine({{1, 2}, {3, 4}}).A, 0);
    EXPECT_EQ(FitLine({{5, 1}, {5, 2}, {5, 3}}).A, 0);
}

TEST(ProbCutFit, EveryDepthAndStageGetsItsLine) {
    // Scores[k] = slope(k) x + 5 k: between any two depths an exact line,
    // another in stage 1 than in stage 3.
    const auto slope = [](int stage, int k) { return stage == 3 ? 1 + k / 10.0 : 1 + k / 5.0; };
    std::vector<TProbCutSample> samples;
    for (int x = -20; x <= 20; ++x)
        for (int stage : {1, 3}) {
            TProbCutSample sample;
            sample.Empties = stage == 3 ? 28 : 9;
            for (int k = 1; k <= ProbCutMaxDepth; ++k)
                sample.Scores[k] = int(std::lround(slope(stage, k) * x * 10 + 5 * k));
            // With 9 empties the depths from 9 on reach the end of the
            // game: nonsense there that the fit must leave out.
            if (stage == 1)
                for (int k = 9; k <= ProbCutMaxDepth; ++k)
                    sample.Scores[k] = x * x;
            samples.push_back(sample);
        }
    std::vector<std::vector<std::size_t>> counts;
    const TProbCut table = FitProbCut(samples, 20, &counts);
    for (int depth = ProbCutMinDepth; depth <= ProbCutMaxDepth; ++depth) {
        const int shallow = ProbCutShallowDepth(depth);
        for (int stage : {1, 3}) {
            if (stage == 1 && depth >= 9)
                continue;
            const double a = slope(stage, depth) / slope(stage, shallow);
            const TProbCutFit& fit = table.Fits[stage][depth];
            EXPECT_NEAR(fit.A, a, 1e-3) << stage << " " << depth;
            EXPECT_NEAR(fit.B, 5 * depth - a * 5 * shallow, 0.5) << stage << " " << depth;
            EXPECT_LT(fit.Sigma, 1.0) << stage << " " << depth;
        }
        EXPECT_EQ(counts[3][std::size_t(depth)], 41u);
        EXPECT_EQ(counts[1][std::size_t(depth)], depth < 9 ? 41u : 0u) << depth;
        // The rest borrow the nearest stage's line, the one with fewer
        // empties on a tie.
        for (int stage : {0, 1, 2, 4, 7}) {
            const int from = depth >= 9 ? 3 : stage <= 2 ? 1 : 3;
            if (stage != from) {
                EXPECT_EQ(table.Fits[stage][depth].A, table.Fits[from][depth].A) << stage << " " << depth;
            }
        }
    }
    // Fewer samples than asked for anywhere: no cut at all.
    const TProbCut none = FitProbCut(samples, 100);
    for (int depth = 0; depth <= ProbCutMaxDepth; ++depth)
        EXPECT_FALSE(none.Fits[3][depth].Usable());
}

TEST(ProbCutFit, TranscriptsArePlayedAsWrittenOrRefused) {
    std::uint64_t own, opp;
    ASSERT_TRUE(PlayTranscript("", own, opp));
    EXPECT_EQ(own, StartOwn);
    // f5 in the standard orientation is Ironwood's row 3 (8 - 5), column f.
    ASSERT_TRUE(PlayTranscript("f5", own, opp));
    EXPECT_TRUE(opp & SquareBit(3 * 8 + 5));
    EXPECT_EQ(PopCount(own | opp), 5);
    for (const char* bad : {"f5f5", "z9", "f", "a1"})
        EXPECT_FALSE(PlayTranscript(bad, own, opp)) << bad;
}

}  // namespace
}  // namespace ironwood::train
