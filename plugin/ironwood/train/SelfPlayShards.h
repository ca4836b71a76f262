#pragma once
// A share of a self-play run for one machine, and the merge of the shares'
// files into the file the whole run would have written. Game g, counted
// from the run's first game, belongs to shard (g mod Count) + 1, as in the
// match runner's shards: every shard gets games from the whole run, and
// since a game's moves follow from the seed and its number alone, the same
// ones on every machine.

#include "plugin/ironwood/train/TrainingData.h"

#include <string>
#include <vector>

namespace ironwood::train {

struct TSelfPlayShard {
    int Index = 0, Count = 0;  // Count 0: the whole run
    bool Holds(long gameFromFirst) const { return Count == 0 || gameFromFirst % Count + 1 == Index; }
};

// "K/N" with 1 <= K <= N; false with the reason in error.
bool ParseSelfPlayShard(const std::string& text, TSelfPlayShard& shard, std::string& error);

// One shard's file as read.
struct TSelfPlayPart {
    std::string Name;
    std::vector<TTrainingPosition> Positions;
};

// The positions of all parts in the order one run writes them: by game,
// each game's positions in the order they were played. False, with the
// reason in error, when one game's positions are in two parts (a shard
// given twice, or files of overlapping runs).
bool MergeSelfPlayParts(const std::vector<TSelfPlayPart>& parts, std::vector<TTrainingPosition>& merged,
                        std::string& error);

}  // namespace ironwood::train
