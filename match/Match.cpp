/*
 * Turns parsed options into played games. Each library is first loaded once in a player process to
 * check that it can play, the openings are read and optionally shuffled, and one TGameSetup is
 * built for each game this shard holds. RunGames plays the setups and hands back records through a
 * callback, which also feeds the progress display. The records are then sorted by game number,
 * summarised and written as transcripts. MergeMatch takes the other path: it reads the shards'
 * JSON results and joins them into the records and results RunMatch would have produced.
 */
#include "match/Match.h"

#include "host/LibraryInformation.h"
#include "host/PlayerLimits.h"
#include "host/PlayerProcess.h"
#include "match/Isolation.h"
#include "match/Openings.h"
#include "platform/ProgramFolder.h"
#include "plugin/FlipfieldPlugin.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>

namespace {

// The check the players dialog makes, before any game, in a player process
// as every game's: a library that does not load, fails while it loads or
// lacks a required export would fail every game the same way.
bool CanPlay(const std::string& path, const std::string& shownPath, std::string& error) {
    TPlayerProcess process;
    TLoadOutcome loaded;
    {
        // The braces confine the deadline object to the Load call, so LibraryQueryTimeLimit is
        // tied to loading alone.
        const TCallDeadline deadline(process, LibraryQueryTimeLimit);
        loaded = process.Load(path);
    }
    if (loaded == TLoadOutcome::NotLoadable) {
        error = shownPath + ": cannot be loaded as a plug-in library";
        return false;
    }
    if (loaded == TLoadOutcome::Failed) {
        error = shownPath + ": " + LibraryFailureMessage(path, process.Failure());
        return false;
    }
    // A library that loads may still lack one of these two exports; the first one missing, in this
    // order, is named in error.
    for (const auto& [name, bit] : {std::pair{FLIPFIELD_COMPUTER_MOVE, ExportComputerMove},
                                    std::pair{FLIPFIELD_INIT_BOARD, ExportInitBoard}})
        if (!(process.Exports() & bit)) {
            error = shownPath + ": cannot play, it does not export " + name;
            return false;
        }
    return true;
}

bool WriteTranscripts(const std::string& path, const std::vector<TGameRecord>& records, std::string& error) {
    // An empty path means no transcripts were asked for.
    if (path.empty())
        return true;
    // Runs after all games, with records already in game order; trunc replaces anything written
    // earlier, and a failed open or write shows up in the flush result.
    std::ofstream transcripts(path, std::ios::binary | std::ios::trunc);
    for (const TGameRecord& record : records)
        transcripts << record.Transcript << '\n';
    if (!transcripts.flush()) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace

std::array<std::string, 2> LibraryNames(const std::string& a, const std::string& b) {
    // Strips each path's folder, so "x/p.so" and "y/q.so" become "p.so" and "q.so"; when both
    // strip to "p.so", the full paths are kept so the two columns differ.
    std::array<std::string, 2> names{a.substr(FolderOf(a).size()), b.substr(FolderOf(b).size())};
    if (names[0] == names[1])
        return {a, b};
    return names;
}

bool RunMatch(const TMatchOptions& options, TProgress* progress, std::vector<TGameRecord>& records,
              TMatchResults& results, std::string& error, TMatchIdentity* identity) {
    std::error_code failed;
    // A bare file name would be looked for on the system's library path,
    // not here.
    const std::array<std::string, 2> libraries{std::filesystem::absolute(options.LibraryA, failed).string(),
                                               std::filesystem::absolute(options.LibraryB, failed).string()};
    // Both libraries are checked before anything else, so a library that cannot play is reported
    // once instead of as a fault in every game; A is checked first and its error wins.
    if (!CanPlay(libraries[0], options.LibraryA, error) || !CanPlay(libraries[1], options.LibraryB, error))
        return false;
    // Compared on the absolute paths through the file system, so two spellings of one file, or a
    // link to it, are caught too.
    if (std::filesystem::equivalent(libraries[0], libraries[1], failed)) {
        error = "A and B are the same file, which would be loaded once for both sides; copy it under another name";
        return false;
    }

    std::vector<TOpening> openings = BuiltInOpenings();
    // A file given replaces the built-in set, because ReadOpenings clears the list first.
    if (!options.OpeningsFile.empty() && !ReadOpenings(options.OpeningsFile, openings, error))
        return false;
    // Seed 0 keeps the listed order; any other seed reorders the list before games are assigned,
    // and the identity below records the order used.
    if (options.Seed != 0)
        std::shuffle(openings.begin(), openings.end(), std::mt19937(options.Seed));
    // By default the 12 built-in openings give 24 games, each opening once with each colour.
    const int games = options.Games ? options.Games : 2 * int(openings.size());

    if (!options.SavedGamesFolder.empty()) {
        // Creation errors are not read; is_directory decides, so a folder that already exists and
        // one made here both pass.
        std::filesystem::create_directories(options.SavedGamesFolder, failed);
        if (!std::filesystem::is_directory(options.SavedGamesFolder)) {
            error = options.SavedGamesFolder + ": cannot be made a folder for the saved games";
            return false;
        }
    }
    std::ofstream transcripts;
    if (!options.TranscriptFile.empty()) {
        // Opened now, before any game, so an unwritable path fails the match early; it is closed
        // and written again by WriteTranscripts once the records are sorted.
        transcripts.open(options.TranscriptFile, std::ios::binary | std::ios::trunc);
        if (!transcripts) {
            error = options.TranscriptFile + ": cannot be written";
            return false;
        }
    }

    std::vector<TGameSetup> setups;
    // Number, opening and colours come from the index over the whole match, before the shard
    // filter, so a game keeps them whichever shard plays it.
    for (int index = 0; index < games; ++index) {
        if (!options.Shard.Holds(index + 1))
            continue;
        TGameSetup setup;
        setup.Number = index + 1;
        // Two consecutive games share an opening and the list wraps: with 12 openings, indexes 0
        // and 1 use opening 0, 22 and 23 use opening 11, and 24 uses opening 0 again.
        setup.Opening = index / 2 % int(openings.size());
        // Even indexes (odd game numbers) give A White, the side that moves first; Libraries is
        // ordered White first.
        setup.AWhite = index % 2 == 0;
        setup.Libraries = setup.AWhite ? libraries : std::array{libraries[1], libraries[0]};
        setup.OpeningMoves = openings[std::size_t(setup.Opening)].Moves;
        if (!options.SavedGamesFolder.empty())
            setup.SavedGamePath =
                (std::filesystem::path(options.SavedGamesFolder) / ("game-" + std::to_string(setup.Number) + ".rvr"))
                    .string();
        setups.push_back(std::move(setup));
    }

    const std::array<std::string, 2> names = LibraryNames(options.LibraryA, options.LibraryB);
    // These fields describe the whole match, not the shard: Games is the full count and Openings
    // is the full list in its shuffled order.
    if (identity) {
        identity->Names = names;
        identity->Fingerprints = {FileFingerprint(libraries[0]), FileFingerprint(libraries[1])};
        identity->Openings.clear();
        for (const TOpening& opening : openings)
            identity->Openings.push_back(TranscriptOf(opening.Moves));  // one spelling, whatever the file's
        identity->Games = games;
        identity->Seed = options.Seed;
        identity->MoveTimeLimit = options.MoveTimeLimit;
    }
    records.clear();
    if (progress)
        progress->Start(int(setups.size()));
    // A debugger's pause is no late answer.
    const int moveTimeLimit = PlayerDebugging() ? 0 : options.MoveTimeLimit;
    // Records arrive as games finish, which with concurrency need not be game order; each arrival
    // summarises all records so far for the progress display.
    RunGames(setups, options.Concurrency, moveTimeLimit, [&](TGameRecord record) {
        records.push_back(std::move(record));
        if (progress)
            progress->GameDone(records.back(), Summarise(records, names));
    });
    if (progress)
        progress->Finish();
    // Sorted after all games so that records, results and transcripts follow game number.
    std::sort(records.begin(), records.end(),
              [](const TGameRecord& a, const TGameRecord& b) { return a.Number < b.Number; });
    results = Summarise(records, names);
    transcripts.close();
    return WriteTranscripts(options.TranscriptFile, records, error);
}

bool MergeMatch(const TMatchOptions& options, std::vector<TGameRecord>& records, TMatchResults& results,
                std::string& error) {
    std::vector<TShard> shards(options.MergeFiles.size());
    for (std::size_t index = 0; index < shards.size(); ++index)
        if (!ReadShard(options.MergeFiles[index], shards[index], error))
            return false;
    if (!MergeShards(shards, records, error))
        return false;
    // Names come from the first shard; ParseMatchOptions makes sure --merge has at least one file.
    results = Summarise(records, shards.front().Match.Names);
    return WriteTranscripts(options.TranscriptFile, records, error);
}
