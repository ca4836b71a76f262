// A match split into shards, each shard's file read back and the shards
// joined: the whole match's results, or a refusal naming why not.

#include "match/Json.h"
#include "match/MatchOptions.h"
#include "match/Results.h"
#include "match/Shard.h"

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

namespace {

// Each case either parses with the expected shard and merge files or fails with an exact message.
// An empty Error marks acceptance.
TEST(MatchOptions, ShardAndMergeAreReadOrRefusedWithTheirReason) {
    const std::string shard = "--shard takes K/N, shard K of N with 1 <= K <= N (as 3/8), not ";
    const struct {
        std::vector<std::string> Arguments;
        std::string Error;  // empty: accepted
        // {0, 0} is what options hold when no --shard is given.
        TShardSlice Shard;
        std::vector<std::string> Merge;
    } cases[] = {
        {{"a.so", "b.so"}, "", {0, 0}, {}},
        {{"a.so", "b.so", "--shard", "1/1"}, "", {1, 1}, {}},
        {{"a.so", "b.so", "--shard=3/8"}, "", {3, 8}, {}},
        {{"a.so", "b.so", "--shard", "8/8"}, "", {8, 8}, {}},
        {{"--merge", "1.json", "2.json", "--json", "--transcripts", "t.txt"}, "", {0, 0}, {"1.json", "2.json"}},
        {{"1.json", "--merge"}, "", {0, 0}, {"1.json"}},
        {{"a.so", "b.so", "--shard", "9/8"}, shard + "\"9/8\"", {}, {}},
        {{"a.so", "b.so", "--shard", "0/8"}, shard + "\"0/8\"", {}, {}},
        {{"a.so", "b.so", "--shard", "1/0"}, shard + "\"1/0\"", {}, {}},
        {{"a.so", "b.so", "--shard", "0/0"}, shard + "\"0/0\"", {}, {}},
        {{"a.so", "b.so", "--shard", "3"}, shard + "\"3\"", {}, {}},
        {{"a.so", "b.so", "--shard", "1/2/3"}, shard + "\"1/2/3\"", {}, {}},
        {{"a.so", "b.so", "--shard", "-1/2"}, shard + "\"-1/2\"", {}, {}},
        {{"a.so", "b.so", "--shard", "1/ 2"}, shard + "\"1/ 2\"", {}, {}},
        {{"a.so", "b.so", "--shard", "/2"}, shard + "\"/2\"", {}, {}},
        {{"a.so", "b.so", "--shard"}, "--shard needs a value", {}, {}},
        {{"--merge"}, "--merge needs the --json results of the shards, a file each", {}, {}},
        {{"--merge", "1.json", "--games", "4"}, "--games cannot be used with --merge: the shards' own options apply", {}, {}},
        {{"--merge", "1.json", "--shard", "1/2"}, "--shard cannot be used with --merge: the shards' own options apply", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Arguments));
        TMatchOptions options;
        std::string error;
        // Parsing must succeed exactly when no error is expected. error must stay empty on
        // success, because the empty expected message is compared too.
        EXPECT_EQ(ParseMatchOptions(c.Arguments, options, error), c.Error.empty());
        EXPECT_EQ(error, c.Error);
        if (c.Error.empty()) {
            EXPECT_EQ(options.Shard.Index, c.Shard.Index);
            EXPECT_EQ(options.Shard.Count, c.Shard.Count);
            // Plain arguments with --merge become merge files, in order, wherever --merge stands.
            // The case "1.json --merge" shows this.
            EXPECT_EQ(options.MergeFiles, c.Merge);
        }
    }
}

TEST(Json, ValuesAreReadAndTheFaultIsPlaced) {
    TJsonValue value;
    std::string error;
    ASSERT_TRUE(ParseJson(" {\"a\":[1,-2.5e3,true,null],\"b\":\"q\\\"\\\\\\u00e9\\ud83d\\ude00\\n\",\"c\":{}}\n",
                          value, error))
        << error;
    ASSERT_EQ(value.Member("a")->Items().size(), 4u);
    EXPECT_EQ(value.Member("a")->Items()[1].Number(), -2500);
    EXPECT_TRUE(value.Member("a")->Items()[2].Bool());
    EXPECT_TRUE(value.Member("a")->Items()[3].IsNull());
    EXPECT_EQ(value.Member("b")->String(), "q\"\\\xc3\xa9\xf0\x9f\x98\x80\n");
    EXPECT_EQ(value.Member("c")->Kind(), TJsonValue::TKind::Object);
    // A member that is absent gives nullptr, not a Null value.
    EXPECT_EQ(value.Member("d"), nullptr);

    const struct {
        const char* Text;
        const char* Error;
    } refused[] = {
        {"", "line 1, column 1: the text ends where a value was expected"},
        {"{\"a\":1,\n \"b\" 2}", "line 2, column 6: ':' was expected after a member's name"},
        {"[1,2", "line 1, column 5: ',' or ']' was expected"},
        {"[01]", "line 1, column 4: not a JSON value"},
        {"\"tab\there\"", "line 1, column 6: a control character inside a string"},
        {"\"\\ud800\"", "line 1, column 8: a lone surrogate in a \\u escape"},
        {"{} {}", "line 1, column 4: text after the end of the value"},
        {"1e999", "line 1, column 6: a number out of range"},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(ParseJson(c.Text, value, error)) << c.Text;
        EXPECT_EQ(error, c.Error) << c.Text;
    }
    // Times go through a shard's file and must come back to the bit.
    for (const double number : {0.1 + 0.2, 1.0 / 3, 2.5e-7, 123456.789, 0.0}) {
        ASSERT_TRUE(ParseJson(JsonExactNumber(number), value, error)) << error;
        EXPECT_EQ(value.Number(), number);
    }
}

// Seven games of every kind a results table tells apart.
std::vector<TGameRecord> AllGames() {
    std::vector<TGameRecord> games;
    for (int number = 1; number <= 7; ++number) {
        TGameRecord game;
        game.Number = number;
        game.Opening = (number - 1) / 2 % 2;
        game.AWhite = (number - 1) % 2 == 0;
        game.Transcript = "f5d6c3d3c4";
        game.Moves = 5 + number;
        game.WhiteDiscs = 30 + unsigned(number);
        game.BlackDiscs = 34 - unsigned(number);
        // Times that are not short decimals, so a shard file that rounds them would break the
        // bit-exact comparison of the merged results.
        game.MoveMillis = {{{1.0 / number, 0.1 + 0.2}, {2.5e-7 * number}}};
        game.ToldMaxMillis = {1.0 / 7 * number, 3};
        games.push_back(game);
    }
    games[1].WhiteDiscs = games[1].BlackDiscs = 32;
    games[2].Fault = TFault::Illegal;
    games[2].FaultSide = Black;
    games[2].FaultMove = 9;
    games[2].FaultDetail = "a1";
    games[3].Void = "the game's process ended early\n \"outside\" a plug-in call";
    games[4].Unsaved = "/tmp/games/game-5.rvr";
    games[5].Fault = TFault::Crash;
    games[5].FaultMove = 12;
    games[5].FaultDetail = "move,signal-6";
    return games;
}

// B's name holds quotes so that the shard file must escape it. Seed and MoveTimeLimit keep their
// defaults.
TMatchIdentity Identity() {
    TMatchIdentity match;
    match.Names = {"A.so", "B \"two\".so"};
    match.Fingerprints = {"00000000000000a1", "00000000000000b2"};
    match.Openings = {"f5d6c3d3c4", "f5f6e6f4e3"};
    match.Games = 7;
    return match;
}

// The file `--shard K/N --json` writes for these games.
std::string ShardFile(const TMatchIdentity& match, TShardSlice slice, const std::vector<TGameRecord>& games,
                      const std::string& name) {
    // Keeps only games within the match's game count that the slice holds. A shard can thus be
    // written with none of the games, or with all of them.
    TShard shard;
    shard.Slice = slice;
    shard.Match = match;
    for (const TGameRecord& game : games)
        if (game.Number <= match.Games && slice.Holds(game.Number))
            shard.Records.push_back(game);
    const std::string path = testing::TempDir() + "flipfield-" + name + ".json";
    // Writes the results of the shard's own games with the shard's data passed to ResultsJson.
    // Binary mode keeps the text byte for byte on every platform.
    std::ofstream(path, std::ios::binary) << ResultsJson(Summarise(shard.Records, match.Names), ShardJson(shard));
    return path;
}

// Reads every file before merging. The first file that cannot be read ends the merge with that
// file's error.
bool Merge(const std::vector<std::string>& paths, std::vector<TGameRecord>& records, std::string& error) {
    std::vector<TShard> shards(paths.size());
    for (std::size_t index = 0; index < paths.size(); ++index)
        if (!ReadShard(paths[index], shards[index], error))
            return false;
    return MergeShards(shards, records, error);
}

TEST(Shard, TheShardsFilesJoinToTheWholeMatchsResultsToTheBit) {
    const std::vector<TGameRecord> games = AllGames();
    const TMatchIdentity match = Identity();
    const TMatchResults whole = Summarise(games, match.Names);
    // With 9 shards and 7 games, at least two shards hold no game. Those must still be accepted
    // and merged.
    for (const int count : {1, 3, 7, 9}) {  // one, uneven, one game each, shards without a game
        SCOPED_TRACE(count);
        std::vector<std::string> paths;
        // The order of the files does not matter.
        for (int index = count; index >= 1; --index)
            paths.push_back(ShardFile(match, {index, count}, games, "whole-" + std::to_string(index)));
        std::vector<TGameRecord> records;
        std::string error;
        ASSERT_TRUE(Merge(paths, records, error)) << error;
        const TMatchResults merged = Summarise(records, match.Names);
        // The merged results must print exactly as the whole match's, down to the digits of every
        // time.
        EXPECT_EQ(ResultsJson(merged), ResultsJson(whole));
        EXPECT_EQ(ResultsTable(merged), ResultsTable(whole));
        ASSERT_EQ(records.size(), games.size());
        for (std::size_t index = 0; index < games.size(); ++index) {
            const TGameRecord &a = records[index], &b = games[index];
            // std::tie compares every field of each record, including the times, in one
            // comparison.
            EXPECT_EQ(std::tie(a.Number, a.Opening, a.AWhite, a.Transcript, a.Moves, a.WhiteDiscs, a.BlackDiscs,
                               a.Fault, a.FaultSide, a.FaultMove, a.FaultDetail, a.Void, a.Unsaved, a.MoveMillis,
                               a.ToldMaxMillis),
                      std::tie(b.Number, b.Opening, b.AWhite, b.Transcript, b.Moves, b.WhiteDiscs, b.BlackDiscs,
                               b.Fault, b.FaultSide, b.FaultMove, b.FaultDetail, b.Void, b.Unsaved, b.MoveMillis,
                               b.ToldMaxMillis));
        }
    }
}

TEST(Shard, ShardsOfDifferentMatchesOrAnIncompleteSetAreRefused) {
    const std::vector<TGameRecord> games = AllGames();
    const TMatchIdentity base = Identity();
    const std::string one = ShardFile(base, {1, 3}, games, "base-1");
    const std::string two = ShardFile(base, {2, 3}, games, "base-2");
    const std::string three = ShardFile(base, {3, 3}, games, "base-3");
    int others = 0;
    // Copies the base identity and applies one change. It writes the result as shard 3/3 under a
    // new number, so the Nth call produces flipfield-other-N.json, which matches prefix(N).
    auto other = [&](auto change) {
        TMatchIdentity match = base;
        change(match);
        return ShardFile(match, {3, 3}, games, "other-" + std::to_string(++others));
    };
    // Each mismatch is reported between the first file and the odd file.
    auto prefix = [&](int other) {
        return one + " and " + testing::TempDir() + "flipfield-other-" + std::to_string(other) +
               ".json are not shards of one match: ";
    };
    const struct {
        std::string Third;
        std::string Error;
    } cases[] = {
        {other([](TMatchIdentity& m) { m.Names[1] = "C.so"; }),
         prefix(1) + "they played different libraries as B (B \"two\".so and C.so)"},
        {other([](TMatchIdentity& m) { m.Fingerprints[0] = "00000000000000a2"; }),
         prefix(2) + "their files of A.so differ (another build, or another version?)"},
        {other([](TMatchIdentity& m) { m.Games = 6; }),
         prefix(3) + "one is part of a match of 7 games, the other of 6"},
        {other([](TMatchIdentity& m) { std::swap(m.Openings[0], m.Openings[1]); }),
         prefix(4) + "their openings, or the order --seed gives them, differ"},
        {other([](TMatchIdentity& m) { m.Seed = 9; }), prefix(5) + "their --seed differs (0 and 9)"},
        {other([](TMatchIdentity& m) { m.MoveTimeLimit = 500; }),
         prefix(6) + "their --move-time-limit differs (none and 500 ms)"},
        {ShardFile(base, {3, 4}, games, "four"),
         one + " is shard 1/3 and " + testing::TempDir() + "flipfield-four.json shard 3/4: they split a match in different ways"},
        {two, "shard 2/3 is given twice: " + two + " and " + two},
        {"", "shard 3/3 is missing"},
    };
    // Shards 1/3 and 2/3 are always given. The third file differs per case, or is left out to
    // leave shard 3/3 missing.
    for (const auto& c : cases) {
        std::vector<std::string> paths{one, two};
        if (!c.Third.empty())
            paths.push_back(c.Third);
        std::vector<TGameRecord> records;
        std::string error;
        EXPECT_FALSE(Merge(paths, records, error));
        EXPECT_EQ(error, c.Error);
        EXPECT_TRUE(records.empty());
    }
    std::vector<TGameRecord> records;
    std::string error;
    EXPECT_FALSE(Merge({ShardFile(base, {2, 5}, games, "five")}, records, error));
    // All the missing shards are listed, in order.
    EXPECT_EQ(error, "shards 1/5, 3/5, 4/5, 5/5 are missing");
    // The three base shards merge in any order. This shows that each refusal above comes from its
    // one change alone.
    EXPECT_TRUE(Merge({three, one, two}, records, error)) << error;
}

std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Replaces the first occurrence only. A pattern absent from the file fails the test, so no case
// silently runs on unchanged text.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Each case writes over the same path, so every message names that one file. The errors show shard
// 2/3 holding games 2 and 5.
TEST(Shard, AFileThatIsNoShardOfThisRunnerIsRefusedByName) {
    const std::vector<TGameRecord> games = AllGames();
    const std::string good = Contents(ShardFile(Identity(), {2, 3}, games, "good"));
    const std::string path = testing::TempDir() + "flipfield-bad.json";
    const std::string foreign = path + ": not the --json results of a shard as this flipfield-match writes them (";
    const struct {
        std::string Text;
        std::string Error;
    } cases[] = {
        {"games: 7\n", path + ": not JSON (line 1, column 1: not a JSON value)"},
        {ResultsJson(Summarise(games, Identity().Names)),
         path + ": not the results of a shard (each shard is run with --shard K/N --json)"},
        {Replaced(good, "\"format\":1", "\"format\":2"),
         path + ": written in shard format 2, which this flipfield-match (format 1) does not read"},
        {Replaced(good, "\"index\":2", "\"index\":4"), foreign + "shard.index is not a whole number from 1 to 3)"},
        {Replaced(good, "\"games\":7,\"seed\"", "\"seed\""), foreign + "shard.match.games is missing or not a number)"},
        {Replaced(good, "\"fault\":\"none\"", "\"fault\":\"bad\""),
         foreign + "shard.gameList[0].fault \"bad\" is no kind of fault)"},
        {Replaced(good, "\"game\":5", "\"game\":6"), path + ": game 5 of shard 2/3 is missing or out of its place"},
        {Replaced(good, "\"aWhite\":false", "\"aWhite\":true"),
         path + ": game 2 has another opening or other colours than the match gives it"},
    };
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::binary) << c.Text;
        TShard shard;
        std::string error;
        EXPECT_FALSE(ReadShard(path, shard, error));
        EXPECT_EQ(error, c.Error);
    }
    TShard shard;
    std::string error;
    // A file that does not exist is refused as unreadable, not as bad JSON.
    EXPECT_FALSE(ReadShard(testing::TempDir() + "flipfield-no-such.json", shard, error));
    EXPECT_EQ(error, testing::TempDir() + "flipfield-no-such.json: cannot be read");
}

}  // namespace
