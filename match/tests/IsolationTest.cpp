// A library that takes its game's process down loses that game only.

#include "match/Match.h"

#include <gtest/gtest.h>

namespace {

TEST(Isolation, ACrashLosesItsGameAndTheMatchGoesOn) {
    TMatchOptions options;
    options.LibraryA = CRASH_PLAYER;
    options.LibraryB = FIRST_PLAYER;
    options.Games = 4;
    options.Concurrency = 2;
    std::vector<TGameRecord> records;
    TMatchResults results;
    std::string error;
    ASSERT_TRUE(RunMatch(options, nullptr, records, results, error)) << error;
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(results.Games, 4);
    EXPECT_EQ(results.Libraries[0].Faults[int(TFault::Crash)], 4);
    EXPECT_EQ(results.Libraries[1].All.Wins, 4);
    for (const TGameRecord& game : records) {
        EXPECT_EQ(game.FaultSide, game.AWhite ? White : Black);
        EXPECT_EQ(game.FaultDetail.rfind("move,", 0), 0u) << game.FaultDetail;
    }
}

}  // namespace
