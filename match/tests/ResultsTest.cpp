// The arithmetic of the results table, and how the lines of a game become
// its record.

#include "match/GameRecord.h"
#include "match/Results.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Elo difference is -400 * log10(1/score - 1), with score = (wins + draws/2) / games. For {3,0,1}
// the score is 0.75, giving -400 * log10(1/3) = 190.85; {2,2,0} also scores 0.75. Each case must
// have both bounds strictly around the difference.
TEST(Results, EloFollowsTheScoreWithAnIntervalAroundIt) {
    const struct {
        TTally Tally;
        double Difference;
    } cases[] = {{{1, 0, 1}, 0.0}, {{3, 0, 1}, 190.85}, {{2, 2, 0}, 190.85}, {{1, 0, 3}, -190.85}};
    for (const auto& c : cases) {
        const TEloEstimate elo = EloOf(c.Tally);
        // Difference is optional; it is empty when no finite value exists.
        ASSERT_TRUE(elo.Difference);
        EXPECT_NEAR(*elo.Difference, c.Difference, 0.01);
        // A missing bound is replaced by a value beyond any difference, so only a bound that is
        // present can fail the check.
        EXPECT_LT(elo.Low.value_or(-1e9), *elo.Difference);
        EXPECT_GT(elo.High.value_or(1e9), *elo.Difference);
    }
    // 10 games at 50 %: the score's spread is 1/2 per game, so the bounds
    // lie at 50 % -+ 1.96 * 0.5 / sqrt(10).
    const TEloEstimate even = EloOf({5, 0, 5});
    // The bound is about 0.5 + 0.3099 = 0.8099. Then 1/0.8099 - 1 = 0.2347, and -400 *
    // log10(0.2347) = about 251.8.
    EXPECT_NEAR(*even.High, -400 * std::log10(1 / (0.5 + 1.959964 * 0.5 / std::sqrt(10.0)) - 1), 0.01);
    // At a 50 % score the interval is symmetric around zero.
    EXPECT_NEAR(*even.Low, -*even.High, 0.01);
    // A score of 1 would need log10(0), so no difference is given. With no games there is no score
    // at all.
    EXPECT_FALSE(EloOf({4, 0, 0}).Difference);  // no finite difference
    EXPECT_FALSE(EloOf({0, 0, 0}).Difference);
}

TEST(Results, PercentilesAreNearestRank) {
    std::vector<double> values;
    for (int value = 20; value >= 1; --value)
        values.push_back(value);
    EXPECT_EQ(Percentile(values, 0.5), 10);
    EXPECT_EQ(Percentile(values, 0.95), 19);
    EXPECT_EQ(Percentile(values, 1.0), 20);
    // With one value, every percentile is that value.
    EXPECT_EQ(Percentile({7}, 0.95), 7);
}

// Builds a record with only number, colours and final disc counts set; no fault, no times, not
// void.
TGameRecord Game(int number, bool aWhite, unsigned white, unsigned black) {
    TGameRecord game;
    game.Number = number;
    game.AWhite = aWhite;
    game.WhiteDiscs = white;
    game.BlackDiscs = black;
    return game;
}

// Four counted games and one void game. The expected counts follow game by game: A wins game 1,
// loses game 2 as Black (24 against 40), draws game 3, and wins game 4 both on discs and by B's
// fault.
TEST(Results, TheTableCountsEachLibraryByColourAndItsFaults) {
    std::vector<TGameRecord> games{Game(1, true, 40, 24), Game(2, false, 40, 24), Game(3, true, 32, 32),
                                   Game(4, false, 10, 20)};
    games[3].Fault = TFault::Illegal;  // White, which is B, answered badly
    games[3].FaultSide = White;
    games[3].FaultMove = 9;
    games[3].FaultDetail = "a1";
    // In game 1 A is White, so the first list goes to A and the second to B.
    games[0].MoveMillis = {{{1, 2, 3}, {10}}};
    games[1].ToldMaxMillis = {5, 7};
    // A void game is kept out of every count. It is only listed, which is why Games is 4, not 5.
    TGameRecord lost = Game(5, true, 0, 0);
    lost.Void = "the game's process ended early outside a plug-in call";
    games.push_back(lost);

    const TMatchResults results = Summarise(games, {"A.so", "B.so"});
    const TLibraryResults& a = results.Libraries[0];
    const TLibraryResults& b = results.Libraries[1];
    EXPECT_EQ(results.Games, 4);
    EXPECT_EQ((std::array{a.All.Wins, a.All.Draws, a.All.Losses}), (std::array{2, 1, 1}));
    EXPECT_EQ((std::array{a.AsWhite.Wins, a.AsWhite.Draws, a.AsWhite.Losses}), (std::array{1, 1, 0}));
    EXPECT_EQ((std::array{a.AsBlack.Wins, a.AsBlack.Draws, a.AsBlack.Losses}), (std::array{1, 0, 1}));
    EXPECT_EQ((std::array{b.All.Wins, b.All.Draws, b.All.Losses}), (std::array{1, 1, 2}));
    // A scores (2 wins + 1 draw / 2) / 4 games = 2.5 / 4 = 0.625.
    EXPECT_DOUBLE_EQ(a.Score(), 0.625);
    EXPECT_DOUBLE_EQ(b.Score(), 0.375);
    // A: +16, -16, 0, +10 (Black with 20 against 10).
    EXPECT_DOUBLE_EQ(a.MeanDiscDifference(), 2.5);
    EXPECT_DOUBLE_EQ(b.MeanDiscDifference(), -2.5);
    EXPECT_EQ(a.MoveMillis, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(b.MoveMillis, (std::vector<double>{10}));
    // ToldMaxMillis is indexed by colour, 0 White and 1 Black. A was Black in game 2, so A takes
    // 7.
    EXPECT_EQ(a.ToldMaxMillis, 7);  // A was Black in game 2
    EXPECT_EQ(b.ToldMaxMillis, 5);
    EXPECT_EQ(b.Faults[int(TFault::Illegal)], 1);
    EXPECT_EQ(a.Faults[int(TFault::Illegal)], 0);
    ASSERT_EQ(results.Faults.size(), 1u);
    EXPECT_EQ(results.Faults[0].Game, 4);
    EXPECT_EQ(results.Faults[0].Library, 1);
    EXPECT_EQ(results.VoidGames.size(), 1u);

    const std::string table = ResultsTable(results);
    EXPECT_NE(table.find("game 4, move 9: B.so illegal a1"), std::string::npos) << table;
    // The table shows A's score 0.625 as a percentage with one decimal.
    EXPECT_NE(table.find("62.5 %"), std::string::npos) << table;
    EXPECT_NE(table.find("no result for game 5"), std::string::npos) << table;
    const std::string json = ResultsJson(results);
    EXPECT_NE(json.find("\"asBlack\":{\"wins\":1,\"draws\":0,\"losses\":1}"), std::string::npos) << json;
    EXPECT_NE(json.find("\"kind\":\"illegal\""), std::string::npos) << json;
}

TEST(GameRecord, TheLinesAndTheProcessEndDecideTheGame) {
    // Two moves are played, each with its call and answer, so the next call concerns move 3. The
    // transcript is always "f5d6", and FaultMove is 3 in every faulted case.
    const std::vector<std::string> played{"play f5", "call B move", "done B move 12.5", "play d6",
                                          "call W told", "done W told 3"};
    struct Case {
        std::vector<std::string> Tail;
        TRunEnd End;
        TFault Fault;
        CellValue Side;
        std::string Detail;
        bool Void;
    };
    // A default TRunEnd counts as a normal exit. crashed clears Exited and gives the signal as its
    // reason; killed is a crash that also records a stop for time.
    const TRunEnd exited;
    TRunEnd crashed;
    crashed.Exited = false;
    crashed.Reason = "signal-6";
    TRunEnd killed = crashed;
    killed.KilledForTime = true;
    // An answer taking 700 counts as a timeout, yet play goes on to the end. A crash inside a call
    // blames the side called. A run stopped for time blames the side being waited on. A crash
    // after the last answer, with no call open, makes the game void and blames no one.
    const Case cases[] = {
        {{"end 40 24"}, exited, TFault::None, White, "", false},
        {{"call W move", "done W move 700", "end 40 24"}, exited, TFault::TimeOut, White, "move,700ms", false},
        {{"call B move"}, crashed, TFault::Crash, Black, "move,signal-6", false},
        {{"call W move"}, killed, TFault::TimeOut, White, "move,stopped", false},
        {{"call B move", "done B move 1", "fault B illegal a1", "end 3 2"}, exited, TFault::Illegal, Black, "a1", false},
        {{"call B move", "done B move 1"}, crashed, TFault::None, White, "", true},
    };
    for (const Case& c : cases) {
        // A fresh builder per case, fed the common opening lines and then the case's tail.
        TRecordBuilder builder(3, 1, false, 500);
        for (const std::string& line : played)
            builder.Line(line);
        for (const std::string& line : c.Tail)
            builder.Line(line);
        const TGameRecord game = builder.Finish(c.End);
        // Every case has a non-empty tail, so front() is safe here.
        SCOPED_TRACE(c.Tail.front());
        EXPECT_EQ(game.Transcript, "f5d6");
        EXPECT_EQ(game.Fault, c.Fault);
        EXPECT_EQ(!game.Void.empty(), c.Void);
        if (c.Fault != TFault::None) {
            EXPECT_EQ(game.FaultSide, c.Side);
            EXPECT_EQ(game.FaultMove, 3);
            EXPECT_EQ(game.FaultDetail, c.Detail);
        }
    }
}

}  // namespace
