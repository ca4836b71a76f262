// The runner itself: a match played whole, and played again as shards in
// runs of their own that are then merged, gives the same results.

#include "match/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

int RunRunner(const std::string& arguments, const std::string& out, const std::string& err) {
    std::string command = std::string("\"") + MATCH_RUNNER_PATH + "\" " + arguments + " >\"" + out + "\" 2>\"" + err + "\"";
#if defined(_WIN32)
    command = "\"" + command + "\"";  // cmd /c takes the outer quotes off
#endif
    return std::system(command.c_str());
}

// Where two values first differ, member by member; empty when they agree.
// The times are measured anew in every run and are left out.
std::string Difference(const TJsonValue& a, const TJsonValue& b, const std::string& path) {
    if (a.Kind() != b.Kind())
        return path;
    switch (a.Kind()) {
    case TJsonValue::TKind::Null: return "";
    case TJsonValue::TKind::Bool: return a.Bool() == b.Bool() ? "" : path;
    case TJsonValue::TKind::Number: return a.Number() == b.Number() ? "" : path;
    case TJsonValue::TKind::String: return a.String() == b.String() ? "" : path;
    case TJsonValue::TKind::Array:
        if (a.Items().size() != b.Items().size())
            return path + " (length)";
        for (std::size_t index = 0; index < a.Items().size(); ++index)
            if (auto at = Difference(a.Items()[index], b.Items()[index], path + "[" + std::to_string(index) + "]");
                !at.empty())
                return at;
        return "";
    case TJsonValue::TKind::Object:
        if (a.Members().size() != b.Members().size())
            return path + " (members)";
        for (std::size_t index = 0; index < a.Members().size(); ++index) {
            const auto& [name, value] = a.Members()[index];
            if (b.Members()[index].first != name)
                return path + "." + name;
            if (name == "computerMoveMs" || name == "opponentMoveMaxMs")
                continue;
            if (auto at = Difference(value, b.Members()[index].second, path + "." + name); !at.empty())
                return at;
        }
        return "";
    }
    return path;
}

TEST(ShardRun, TheShardsPlayedApartAndMergedAreTheWholeMatch) {
    const std::string files = testing::TempDir() + "flipfield-shard-run-";
    const std::string err = files + "err.txt";
    // Two players that always choose the same move; a shuffled order of
    // openings, and a number of games that three shards share unevenly.
    const std::string match =
        std::string("\"") + FIRST_PLAYER + "\" \"" + LAST_PLAYER + "\" --games 7 --seed 5 --json";
    ASSERT_EQ(RunRunner(match + " --transcripts \"" + files + "whole.txt\"", files + "whole.json", err), 0)
        << Contents(err);
    std::string shards;
    for (const char* shard : {"3", "1", "2"}) {
        const std::string out = files + shard + ".json";
        ASSERT_EQ(RunRunner(match + " --shard " + shard + "/3", out, err), 0) << Contents(err);
        shards += " \"" + out + "\"";
    }
    ASSERT_EQ(RunRunner("--merge" + shards + " --json --transcripts \"" + files + "merged.txt\"", files + "merged.json", err),
              0)
        << Contents(err);

    TJsonValue whole, merged;
    std::string error;
    ASSERT_TRUE(ParseJson(Contents(files + "whole.json"), whole, error)) << error;
    ASSERT_TRUE(ParseJson(Contents(files + "merged.json"), merged, error)) << error;
    ASSERT_NE(whole.Member("games"), nullptr);
    EXPECT_EQ(whole.Member("games")->Number(), 7);
    EXPECT_EQ(Difference(whole, merged, "results"), "") << Contents(files + "merged.json");
    const std::string transcripts = Contents(files + "whole.txt");
    EXPECT_EQ(std::count(transcripts.begin(), transcripts.end(), '\n'), 7);
    EXPECT_EQ(Contents(files + "merged.txt"), transcripts);

    // What cannot be merged or split fails the run, saying why.
    const struct {
        std::string Arguments;
        std::string Message;
    } refused[] = {
        {"--merge \"" + files + "1.json\" \"" + files + "3.json\"", "flipfield-match: shard 2/3 is missing"},
        {"--merge \"" + files + "whole.json\"", "flipfield-match: " + files + "whole.json: not the results of a shard"},
        {match + " --shard 4/3", "flipfield-match: --shard takes K/N"},
    };
    for (const auto& c : refused) {
        EXPECT_NE(RunRunner(c.Arguments, files + "refused.txt", err), 0) << c.Arguments;
        EXPECT_EQ(Contents(err).rfind(c.Message, 0), 0u) << Contents(err);
        EXPECT_EQ(Contents(files + "refused.txt"), "");
    }
}

}  // namespace
