// flipfield-match: games between two plug-in libraries, from the command line.

#include "host/PlayerLimits.h"
#include "match/Isolation.h"
#include "match/Match.h"

#include <cstdio>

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
    if (PlayerDebugging() && options.MoveTimeLimit > 0)
        std::fputs("flipfield-match: FLIPFIELD_PLAYER_DEBUG is set: --move-time-limit is not applied\n", stderr);
    std::vector<TGameRecord> records;
    TMatchResults results;
    TProgress progress(stderr, IsTerminal(stderr));
    if (!RunMatch(options, &progress, records, results, error)) {
        std::fprintf(stderr, "flipfield-match: %s\n", error.c_str());
        return 1;
    }
    std::fputs((options.Json ? ResultsJson(results) : ResultsTable(results)).c_str(), stdout);
    return 0;
}
