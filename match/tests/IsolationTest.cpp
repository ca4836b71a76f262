// A library that takes its game's process down loses that game only.

#include "match/Match.h"

#include "host/tests/ProcessWatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

// A library that starts a process of its own and then crashes: the crash
// is seen at once, not when that process lets go of the player's channel
// (which the runner's move time limit would have taken for a time-out),
// and the process ends with the player.
TEST(Isolation, ACrashWhileAProcessOfTheLibrarysLivesIsACrash) {
    const std::string log = testing::TempDir() + "flipfield-isolation-helpers.log";
    std::filesystem::remove(log);
    setenv("FLIPFIELD_TEST_LOG", log.c_str(), 1);
    setenv("FLIPFIELD_TEST_SPAWN", "1", 1);
    setenv("FLIPFIELD_TEST_FAULT", "crash ComputerMove", 1);
    TMatchOptions options;
    options.LibraryA = FIRST_PLAYER;
    options.LibraryB = FAULTY_PATH;
    options.Games = 2;
    // Far beyond a crash's notice; the helper lingers longer still.
    options.MoveTimeLimit = 20000;
    std::vector<TGameRecord> records;
    TMatchResults results;
    std::string error;
    const bool ran = RunMatch(options, nullptr, records, results, error);
    for (const char* name : {"FLIPFIELD_TEST_LOG", "FLIPFIELD_TEST_SPAWN", "FLIPFIELD_TEST_FAULT"})
        unsetenv(name);
    ASSERT_TRUE(ran) << error;
    EXPECT_EQ(results.Libraries[1].Faults[int(TFault::Crash)], 2);
    EXPECT_EQ(results.Libraries[1].Faults[int(TFault::TimeOut)], 0);
    for (const TGameRecord& game : records)
        EXPECT_EQ(game.FaultDetail.rfind("move,", 0), 0u) << game.FaultDetail;
    std::ifstream lines(log);
    int helpers = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Faulty helper ", 0) == 0) {
            ++helpers;
            EXPECT_TRUE(WaitUntilEnded(std::stol(line.substr(14)))) << line;
        }
    EXPECT_EQ(helpers, 2);
}

}  // namespace
