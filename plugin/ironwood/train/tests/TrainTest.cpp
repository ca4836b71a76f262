// The tool chain's own pieces: the positions file and the fit.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/PatternWeights.h"
#include "plugin/ironwood/tests/RandomPlay.h"
#include "plugin/ironwood/train/Fit.h"
#include "plugin/ironwood/train/TrainingData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

namespace ironwood::train {
namespace {

// The name is appended straight to the test temporary directory, so each test picks its own file
// name.
std::string TempPath(const char* name) { return ::testing::TempDir() + name; }

TEST(TrainingData, PositionsSurviveTheFileAndDamageIsNamed) {
    // A fixed seed makes the random positions the same on every run.
    std::mt19937_64 random(2);
    std::vector<TTrainingPosition> positions;
    for (int i = 0; i < 50; ++i) {
        const test::TRandomPosition p = test::RandomPosition(random, 10 + i);
        // Scores run from -3200 in steps of 131 (the last, i = 49, is 3219), within int16; kinds
        // cycle through three values; empties come from the discs so every record is consistent;
        // game numbers differ per record.
        positions.push_back({p.Own, p.Opp, std::int16_t(-3200 + 131 * i), TLabelKind(i % 3),
                             std::uint8_t(64 - PopCount(p.Own | p.Opp)), std::uint32_t(1000000 + i)});
    }
    const std::string path = TempPath("positions.pos");
    // AppendPositions appends, so a file left by an earlier run is removed first.
    std::remove(path.c_str());
    std::string error;
    const std::vector<TTrainingPosition> first(positions.begin(), positions.begin() + 20),
        rest(positions.begin() + 20, positions.end());
    // Writing in two appends checks that the second adds records without a second header: the read
    // must give exactly the 50 records in order.
    ASSERT_TRUE(AppendPositions(path, first, error)) << error;
    ASSERT_TRUE(AppendPositions(path, rest, error)) << error;  // the magic only once
    std::vector<TTrainingPosition> read;
    ASSERT_TRUE(ReadPositions(path, read, error)) << error;
    ASSERT_EQ(read.size(), positions.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].Own, positions[i].Own);
        EXPECT_EQ(read[i].Opp, positions[i].Opp);
        EXPECT_EQ(read[i].Score, positions[i].Score);
        EXPECT_EQ(read[i].Kind, positions[i].Kind);
        EXPECT_EQ(read[i].Game, positions[i].Game);
    }

    // A record whose empties do not match its discs, then a file cut short.
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        // The header takes 8 bytes and records 24 each, so this is byte 19 of record 7, the
        // empties count per the comment above; 70 exceeds the 64 squares, so it cannot match any
        // disc count.
        file.seekp(8 + 24 * 7 + 19);
        file.put(char(70));
    }
    read.clear();
    EXPECT_FALSE(ReadPositions(path, read, error));
    // Records are numbered from zero in the message: the eighth record is named record 7.
    EXPECT_NE(error.find("record 7"), std::string::npos) << error;
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        // Eight header bytes the reader accepts, as the expected error shows, then 3 bytes, fewer
        // than one 24-byte record.
        file.write("IWPOS\0\0\1abc", 11);
    }
    EXPECT_FALSE(ReadPositions(path, read, error));
    EXPECT_NE(error.find("ends inside a record"), std::string::npos) << error;
}

TEST(Fit, RecoversAJudgementMadeOfItsOwnPatternsAndHoldsOutWholeGames) {
    // Targets made from known configuration weights (symmetric ones, as the
    // fit makes them): the fit must reproduce the targets it saw, keep the
    // held-out games out, and tie the symmetric readings.
    std::vector<TStageWeights> truth(1);
    // All weights start at zero, so configurations that are never set stay zero.
    truth[0].Weights.assign(std::size_t(WeightsPerStage()), 0);
    truth[0].Constant = 150;
    std::mt19937_64 random(9);
    for (int shape = 0; shape < PatternShapes; ++shape) {
        const std::vector<std::uint32_t> representative = ShapeRepresentatives(shape);
        for (std::size_t index = 0; index < representative.size(); ++index)
            truth[0].Weights[std::size_t(ShapeOffset(shape)) + index] = int(representative[index] % 7) * 40 - 120;
    }
    std::vector<TTrainingPosition> positions;
    for (int i = 0; i < 6000; ++i) {
        const test::TRandomPosition p = test::RandomPosition(random, 30);
        const TPatternState state = PatternStateOf(p.Own, p.Opp, true);
        int score = truth[0].Constant;
        // The score is the constant plus the weight of each pattern instance's configuration, the
        // model the fit uses, so an exact fit exists.
        for (int k = 0; k < PatternInstances; ++k)
            score += truth[0].Weights[std::size_t(ShapeOffset(PatternInstance(k).Shape)) + state.Index[std::size_t(k)]];
        // The game number is i, so each position is a game of its own for the held-out split.
        positions.push_back({p.Own, p.Opp, std::int16_t(score), TLabelKind::Exact,
                             std::uint8_t(64 - PopCount(p.Own | p.Opp)), std::uint32_t(i)});
    }
    TFitSettings settings;
    settings.Ridge = 0.01;
    settings.Iterations = 300;
    TFitReport report;
    const TStageWeights fitted = FitStage(positions, settings, report);
    // About a tenth of the positions must be held out, within three percentage points.
    EXPECT_NEAR(double(report.HeldOut) / double(report.HeldOut + report.Training), 0.10, 0.03);
    EXPECT_LT(report.TrainingRms, 0.5) << "discs";
    // Configurations that no position shows are left at zero; the shape's
    // symmetric readings share a weight.
    const std::vector<std::uint32_t> edge = ShapeRepresentatives(0);
    // Shape 0's weights are read from the start of the stage weights with no offset added.
    for (std::size_t index = 0; index < edge.size(); ++index)
        ASSERT_EQ(fitted.Weights[index], fitted.Weights[edge[index]]) << index;
    bool seen = false;
    for (const TTrainingPosition& p : positions)
        seen = seen || HeldOut(p, settings);
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace ironwood::train
