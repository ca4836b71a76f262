// flipfield-match: games between two plug-in libraries, from the command line.

#include "host/PlayerLimits.h"
#include "match/Isolation.h"
#include "match/Match.h"

#include <cstdio>

// Runs one of three paths: help, a merge of shard results, or a match. Exit status 2 means the
// command line was not accepted, 1 that the match or merge could not run, and 0 otherwise.
// Progress goes to standard error, drawn as a bar only when that is a terminal, while results go
// to standard output so they can be redirected to a file. RunMatch fills shard.Match with what the
// match is. For a partial shard with --json, that identity and the shard's own records are added
// to the results object through ShardJson, and that is what --merge later reads back.
int main(int argc, char** argv) {
    TMatchOptions options;
    std::string error;
    if (!ParseMatchOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "flipfield-match: %s\n", error.c_str());
        return 2;
    }
    if (options.Help) {
        std::fputs(MatchHelp(GamesRunInChildProcesses()).c_str(), stdout);
        return 0;
    }
    std::vector<TGameRecord> records;
    TMatchResults results;
    if (!options.MergeFiles.empty()) {
        if (!MergeMatch(options, records, results, error)) {
            std::fprintf(stderr, "flipfield-match: %s\n", error.c_str());
            return 1;
        }
        std::fputs((options.Json ? ResultsJson(results) : ResultsTable(results)).c_str(), stdout);
        return 0;
    }
    if (PlayerDebugging() && options.MoveTimeLimit > 0)
        std::fputs("flipfield-match: FLIPFIELD_PLAYER_DEBUG is set: --move-time-limit is not applied\n", stderr);
    TProgress progress(stderr, IsTerminal(stderr));
    TShard shard;
    shard.Slice = options.Shard;
    if (!RunMatch(options, &progress, records, results, error, &shard.Match)) {
        std::fprintf(stderr, "flipfield-match: %s\n", error.c_str());
        return 1;
    }
    if (shard.Slice.Whole()) {
        std::fputs((options.Json ? ResultsJson(results) : ResultsTable(results)).c_str(), stdout);
        return 0;
    }
    // A shard's --json carries its games one by one for the merge.
    shard.Records = std::move(records);
    if (options.Json) {
        std::fputs(ResultsJson(results, ShardJson(shard)).c_str(), stdout);
        return 0;
    }
    std::fputs(ResultsTable(results).c_str(), stdout);
    std::printf("shard %s: %d of the match's %d games, one in %d from game %d; --merge joins the shards' --json "
                "results\n",
                shard.Slice.Text().c_str(), int(shard.Records.size()), shard.Match.Games, shard.Slice.Count,
                shard.Slice.Index);
    return 0;
}
