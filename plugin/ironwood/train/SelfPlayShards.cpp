/*
 * Parses the --shard argument and merges shard files into one run's positions. MergeSelfPlayParts
 * first checks that no game number appears in two parts, then concatenates all parts and sorts
 * them stably by game.
 */
#include "plugin/ironwood/train/SelfPlayShards.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace ironwood::train {

bool ParseSelfPlayShard(const std::string& text, TSelfPlayShard& shard, std::string& error) {
    const std::size_t slash = text.find('/');
    int index = 0, count = 0;
    const char* const end = text.data() + text.size();
    // Each from_chars must stop exactly at the slash or at the end, so "2/5x", "/5" and "+2/5" are
    // all rejected.
    const bool read = slash != std::string::npos &&
                      std::from_chars(text.data(), text.data() + slash, index) ==
                          std::from_chars_result{text.data() + slash, std::errc{}} &&
                      std::from_chars(text.data() + slash + 1, end, count) == std::from_chars_result{end, std::errc{}};
    if (!read || count < 1 || index < 1 || index > count) {
        error = "--shard takes K/N with 1 <= K <= N, not '" + text + "'";
        return false;
    }
    // On failure shard is left untouched.
    shard = {index, count};
    return true;
}

bool MergeSelfPlayParts(const std::vector<TSelfPlayPart>& parts, std::vector<TTrainingPosition>& merged,
                        std::string& error) {
    std::map<std::uint32_t, std::size_t> partOfGame;
    for (std::size_t part = 0; part < parts.size(); ++part)
        for (const TTrainingPosition& position : parts[part].Positions) {
            // The first part seen for a game is recorded; repeats of that game within the same
            // part are expected, since a game has many positions.
            const auto [it, fresh] = partOfGame.emplace(position.Game, part);
            if (!fresh && it->second != part) {
                error = "game " + std::to_string(position.Game) + " is in both " + parts[it->second].Name + " and " +
                        parts[part].Name;
                return false;
            }
        }
    // Cleared only after the check, so merged is left unchanged when a game is found in two parts.
    merged.clear();
    for (const TSelfPlayPart& part : parts)
        merged.insert(merged.end(), part.Positions.begin(), part.Positions.end());
    // Stable: a game's positions keep the order they were played in.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const TTrainingPosition& a, const TTrainingPosition& b) { return a.Game < b.Game; });
    return true;
}

}  // namespace ironwood::train
