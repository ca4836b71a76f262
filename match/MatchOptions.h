#pragma once
// The command line of flipfield-match.

#include "match/Shard.h"

#include <cstdint>
#include <string>
#include <vector>

struct TMatchOptions {
    std::string LibraryA, LibraryB;
    int Games = 0;              // 0: every opening twice
    std::string OpeningsFile;   // empty: the built-in openings
    int Concurrency = 1;
    std::string TranscriptFile; // one game a line; empty: none
    std::string SavedGamesFolder;  // one saved game per game; empty: none
    std::uint32_t Seed = 0;     // 0: the openings in their order
    int MoveTimeLimit = 0;      // milliseconds; 0: none
    TShardSlice Shard;           // the whole match unless given
    std::vector<std::string> MergeFiles;  // --merge: the shards' --json results
    bool Json = false;
    bool Help = false;
};

// False, with the reason in error, for a command line that cannot be run.
bool ParseMatchOptions(const std::vector<std::string>& arguments, TMatchOptions& options, std::string& error);

std::string MatchHelp(bool childProcesses);
