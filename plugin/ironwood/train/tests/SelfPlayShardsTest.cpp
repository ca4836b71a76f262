// A self-play run split over machines: the shards' files merged are the
// file of the whole run.
#include "plugin/ironwood/Endgame.h"
#include "plugin/ironwood/Search.h"
#include "plugin/ironwood/TranspositionTable.h"
#include "plugin/ironwood/train/SelfPlay.h"
#include "plugin/ironwood/train/SelfPlayShards.h"

#include <gtest/gtest.h>

namespace ironwood::train {
namespace {

TEST(SelfPlayShard, ReadsKOfNAndNamesAnythingElse) {
    TSelfPlayShard shard;
    std::string error;
    ASSERT_TRUE(ParseSelfPlayShard("2/3", shard, error)) << error;
    EXPECT_EQ(shard.Index, 2);
    EXPECT_EQ(shard.Count, 3);
    for (const char* text : {"0/3", "4/3", "3", "1/0", "-1/2", "1/3x", "a/b", "/3", "1/"}) {
        error.clear();
        EXPECT_FALSE(ParseSelfPlayShard(text, shard, error)) << text;
        EXPECT_NE(error.find(text), std::string::npos) << error;
    }
}

// The games of a run from game first on, as the tool plays them: a shard
// plays only its own share.
std::vector<TTrainingPosition> Play(long first, long games, const TSelfPlayShard& shard) {
    TTranspositionTable table(1 << 20);
    TSearch search(table);
    TEndgameSolver solver(std::size_t(1) << 20);
    TSelfPlaySettings settings;
    settings.Depth = 1;
    settings.SolveEmpties = 8;
    std::vector<TTrainingPosition> positions;
    for (long game = first; game < first + games; ++game)
        if (shard.Holds(game - first))
            PlaySelfPlayGame(search, solver, settings, 7 * 0x9E3779B97F4A7C15ULL + std::uint64_t(game),
                             std::uint32_t(game), positions);
    return positions;
}

TEST(SelfPlayShard, TheShardsPlayedApartAndMergedAreTheWholeRun) {
    const std::vector<TTrainingPosition> whole = Play(40, 7, {});
    std::vector<TSelfPlayPart> parts;
    for (int index : {3, 1, 2})  // in any order
        parts.push_back({"shard" + std::to_string(index), Play(40, 7, {index, 3})});
    std::vector<TTrainingPosition> merged;
    std::string error;
    ASSERT_TRUE(MergeSelfPlayParts(parts, merged, error)) << error;
    EXPECT_EQ(merged, whole);

    // A shard given twice is named, not counted twice.
    parts.push_back(parts[1]);
    parts.back().Name = "again";
    EXPECT_FALSE(MergeSelfPlayParts(parts, merged, error));
    EXPECT_NE(error.find("shard1"), std::string::npos) << error;
    EXPECT_NE(error.find("again"), std::string::npos) << error;
}

}  // namespace
}  // namespace ironwood::train
