#pragma once
// A whole match as the command line asks for it.

#include "match/GameRecord.h"
#include "match/MatchOptions.h"
#include "match/Progress.h"
#include "match/Results.h"

#include <string>
#include <vector>

// Plays the match, or options.Shard's share of it; false, with the reason
// in error, when it cannot start (a library that cannot play, an openings
// file that is not right, a file that cannot be written). records are in
// game order. identity, when given, receives what the match is.
bool RunMatch(const TMatchOptions& options, TProgress* progress, std::vector<TGameRecord>& records,
              TMatchResults& results, std::string& error, TMatchIdentity* identity = nullptr);

// Reads and joins the shards of options.MergeFiles into the whole match's
// records and results, as RunMatch would give them; false, with the reason
// in error, for files that do not make up one match.
bool MergeMatch(const TMatchOptions& options, std::vector<TGameRecord>& records, TMatchResults& results,
                std::string& error);

// The names the table uses: the file names, or the paths when those agree.
std::array<std::string, 2> LibraryNames(const std::string& a, const std::string& b);
