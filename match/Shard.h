#pragma once
// A share of a match's games for one machine, and the file that carries
// it: the results of its games one by one, with what the match was, so
// that the shards' files make up the whole match again.

#include "match/GameRecord.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Game number g (from 1) belongs to shard ((g - 1) mod Count) + 1: every
// shard gets games from the whole run, and the same ones on every machine.
struct TShardSlice {
    int Index = 0, Count = 0;  // Count 0: the whole match
    bool Whole() const { return Count == 0; }
    bool Holds(int gameNumber) const { return Whole() || (gameNumber - 1) % Count + 1 == Index; }
    std::string Text() const { return std::to_string(Index) + "/" + std::to_string(Count); }
};

// What has to agree for shards to be parts of one match.
struct TMatchIdentity {
    std::array<std::string, 2> Names;         // as the table shows them
    std::array<std::string, 2> Fingerprints;  // of the libraries' files
    std::vector<std::string> Openings;        // in the order they are played
    int Games = 0;
    std::uint32_t Seed = 0;
    int MoveTimeLimit = 0;
};

// A hash of the file's bytes, in hex; empty when it cannot be read.
std::string FileFingerprint(const std::string& path);

struct TShard {
    std::string Path;  // the file it was read from
    TShardSlice Slice;
    TMatchIdentity Match;
    std::vector<TGameRecord> Records;  // its games in order
};

// The member "shard":{...} that a shard's --json results carry.
std::string ShardJson(const TShard& shard);

// False, with the file's name and what is wrong in error, for a file that
// cannot be read or is not the --json results of a shard.
bool ReadShard(const std::string& path, TShard& shard, std::string& error);

// The games of all shards in the order of the match. False, with the reason
// in error, for shards of different matches or of different splits, and for
// a shard that is missing or given twice.
bool MergeShards(const std::vector<TShard>& shards, std::vector<TGameRecord>& records, std::string& error);
