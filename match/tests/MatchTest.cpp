// Whole matches between small players whose behaviour is known, through the
// same runner as the command line.

#include "match/Match.h"
#include "match/Openings.h"

#include "game/Rules.h"
#include "platform/SharedLibrary.h"
#include "plugin/FlipfieldPlugin.h"
#include "storage/SaveGameFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Sets only the two library paths and the number of games; every other option keeps the default
// that TMatchOptions gives it.
TMatchOptions Options(const std::string& a, const std::string& b, int games) {
    TMatchOptions options;
    options.LibraryA = a;
    options.LibraryB = b;
    options.Games = games;
    return options;
}

// Six games on two workers. Each record is checked against its line in the transcript file,
// against a replay of its moves, and against its saved game file. The totals are then checked
// against the records.
TEST(Match, EveryGameIsWrittenAndReplaysToTheResultCounted) {
    const std::string folder = testing::TempDir() + "flipfield-match-games";
    // Clears the saved games of an earlier run first. Otherwise a stale game-N.rvr could satisfy
    // LoadGame below even if this run wrote nothing.
    std::filesystem::remove_all(folder);
    TMatchOptions options = Options(FIRST_PLAYER, LAST_PLAYER, 6);
    options.Concurrency = 2;
    options.TranscriptFile = folder + "-transcripts.txt";
    options.SavedGamesFolder = folder;
    std::vector<TGameRecord> records;
    TMatchResults results;
    std::string error;
    // RunMatch fills records and results. On failure it leaves its reason in error, which the
    // assertion prints.
    ASSERT_TRUE(RunMatch(options, nullptr, records, results, error)) << error;
    ASSERT_EQ(records.size(), 6u);

    std::ifstream transcripts(options.TranscriptFile);
    const std::vector<TOpening> openings = BuiltInOpenings();
    std::string line;
    for (const TGameRecord& game : records) {
        SCOPED_TRACE(game.Number);
        // The file is read in step with the records, so its lines must come in the order of the
        // records even though two games run at once. The EXPECT_FALSE after the loop checks that
        // no line is left over.
        ASSERT_TRUE(std::getline(transcripts, line));
        EXPECT_EQ(line, game.Transcript);
        EXPECT_EQ(game.Fault, TFault::None);
        EXPECT_TRUE(game.Void.empty()) << game.Void;
        // Each opening twice, with the libraries' colours swapped.
        EXPECT_EQ(game.AWhite, game.Number % 2 == 1);
        // Opening index is (Number - 1) / 2. For game 5 that is 4 / 2 = 2, the third opening.
        // rfind(text, 0) == 0 means the transcript begins with that opening's moves.
        EXPECT_EQ(line.rfind(openings[std::size_t(game.Number - 1) / 2].Text, 0), 0u) << line;
        std::vector<TSquare> moves;
        TReplay replay;
        // The && keeps Replay from running on moves that failed to parse; error then holds the
        // parse failure.
        ASSERT_TRUE(ParseTranscript(line, moves, error) && Replay(moves, replay, error)) << error;
        EXPECT_TRUE(replay.Over);
        unsigned white = 0, black = 0;
        // Counts the discs of each colour on the final board of the replay, to compare with what
        // the runner recorded.
        CountDiscs(replay.Cells, white, black);
        EXPECT_EQ(white, game.WhiteDiscs);
        EXPECT_EQ(black, game.BlackDiscs);
        // A computer's move call for every move after the opening.
        EXPECT_EQ(game.MoveMillis[0].size() + game.MoveMillis[1].size(),
                  moves.size() - openings[std::size_t(game.Number - 1) / 2].Moves.size());

        SavedGame saved;
        // Each game is saved in the folder as game-<number>.rvr.
        ASSERT_TRUE(LoadGame(folder + "/game-" + std::to_string(game.Number) + ".rvr", saved));
        EXPECT_EQ(saved.Cells, replay.Cells);
        EXPECT_EQ(saved.Lines.size(), moves.size() + 2);  // the start, the moves, the current line
    }
    EXPECT_FALSE(std::getline(transcripts, line));
    const TLibraryResults& a = results.Libraries[0];
    const TLibraryResults& b = results.Libraries[1];
    EXPECT_EQ(a.Name, "First" + std::string(SharedLibrarySuffix));
    EXPECT_EQ(a.All.Games(), 6);
    // Every one of the six games is counted for both libraries. So A's wins must be B's losses,
    // and the draws must be the same.
    EXPECT_EQ(a.All.Wins, b.All.Losses);
    EXPECT_EQ(a.All.Draws, b.All.Draws);
    // The colours swap within each pair of games, so each library plays White in three of the six
    // games.
    EXPECT_EQ(a.AsWhite.Games(), 3);
    EXPECT_EQ(b.AsWhite.Games(), 3);
}

// A library that fails loses every game it fails in, and the fault is
// counted by kind with the game and the move; its opponent is not blamed.
TEST(Match, FaultsLoseForTheLibraryThatMadeThem) {
    // One case per faulty player. Only the sleepy player gets a move time limit (300), so that a
    // timeout can occur; the other cases leave it at 0.
    const struct {
        const char* Player;
        TFault Fault;
        int MoveLimit;
    } cases[] = {
        {PASSIVE_PLAYER, TFault::NoMove, 0},     {ILLEGAL_PLAYER, TFault::Illegal, 0},
        {OFFBOARD_PLAYER, TFault::OffBoard, 0},  {THROW_PLAYER, TFault::Exception, 0},
        {SLEEPY_PLAYER, TFault::TimeOut, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Player);
        // Two games, so the faulty library B plays each colour once.
        TMatchOptions options = Options(FIRST_PLAYER, c.Player, 2);
        options.MoveTimeLimit = c.MoveLimit;
        std::vector<TGameRecord> records;
        TMatchResults results;
        std::string error;
        ASSERT_TRUE(RunMatch(options, nullptr, records, results, error)) << error;
        const TLibraryResults& good = results.Libraries[0];
        const TLibraryResults& bad = results.Libraries[1];
        EXPECT_EQ(good.All.Wins, 2);
        EXPECT_EQ(bad.All.Losses, 2);
        // Faults is indexed by the fault kind's value. Both games must have ended on the expected
        // kind.
        EXPECT_EQ(bad.Faults[int(c.Fault)], 2);
        // Compares with a value-initialised array, that is, zero faults of every kind for A.
        EXPECT_EQ(good.Faults, (std::array<int, FaultKinds>{}));
        for (const TGameRecord& game : records) {
            // The moves are a legal game up to the fault (and, where a late
            // answer is not stopped but counted, beyond it).
            std::vector<TSquare> moves;
            TReplay replay;
            EXPECT_TRUE(ParseTranscript(game.Transcript, moves, error) && Replay(moves, replay, error)) << error;
            // FaultMove may be one past the moves in the transcript: the move that was asked for
            // and never played. With 20 moves recorded, a fault on asking for move 21 passes.
            EXPECT_LE(game.FaultMove, int(moves.size()) + 1);
        }
        // One fault entry per game, since the faulty library fails in both.
        ASSERT_EQ(results.Faults.size(), 2u);
        for (const TFaultEntry& fault : results.Faults) {
            // Library index 1 is B, the second library in Options.
            EXPECT_EQ(fault.Library, 1);
            EXPECT_EQ(fault.Kind, c.Fault);
            // The move asked for lies after the opening.
            EXPECT_GT(fault.Move, int(BuiltInOpenings()[0].Moves.size()));
        }
    }
}

// Each case must fail in RunMatch with an exact message and leave records empty, so no game was
// started.
TEST(Match, WhatCannotPlayIsRefusedBeforeAnyGame) {
    const std::string openings = testing::TempDir() + "flipfield-bad-openings.txt";
    // The second move repeats the square of the first and cannot be legal. The temporary stream is
    // flushed and closed at the end of this statement, before RunMatch reads the file.
    std::ofstream(openings) << "f5f5\n";
    TMatchOptions withBadOpenings = Options(FIRST_PLAYER, LAST_PLAYER, 2);
    withBadOpenings.OpeningsFile = openings;
    const struct {
        TMatchOptions Options;
        std::string Error;
    } cases[] = {
        {Options(FIRST_PLAYER, INFO_PLAYER, 2),
         std::string(INFO_PLAYER) + ": cannot play, it does not export " + FLIPFIELD_COMPUTER_MOVE},
        {Options(FIRST_PLAYER, "/no/such/Alg.so", 2), "/no/such/Alg.so: cannot be loaded as a plug-in library"},
        {Options(FIRST_PLAYER, FIRST_PLAYER, 2),
         "A and B are the same file, which would be loaded once for both sides; copy it under another name"},
        {withBadOpenings, openings + ":1: move 2 (f5) is not legal"},
    };
    for (const auto& c : cases) {
        std::vector<TGameRecord> records;
        TMatchResults results;
        std::string error;
        // The same error string is reused across cases. Each failure must overwrite it with its
        // own message.
        EXPECT_FALSE(RunMatch(c.Options, nullptr, records, results, error));
        EXPECT_EQ(error, c.Error);
        EXPECT_TRUE(records.empty());
    }
}

// Options and values are mixed with the two library paths. Both "--name value" and "--name=value"
// forms are accepted, and the first and second plain arguments become A and B.
TEST(MatchOptions, TheCommandLineIsReadOrRefusedWithItsReason) {
    TMatchOptions options;
    std::string error;
    ASSERT_TRUE(ParseMatchOptions({"a.so", "--games", "20", "b.so", "--concurrency=3", "--seed", "7",
                                   "--move-time-limit", "500", "--json", "--openings", "o.txt", "--transcripts",
                                   "t.txt", "--saved-games", "games"},
                                  options, error))
        << error;
    EXPECT_EQ(options.LibraryA, "a.so");
    EXPECT_EQ(options.LibraryB, "b.so");
    EXPECT_EQ(options.Games, 20);
    EXPECT_EQ(options.Concurrency, 3);
    EXPECT_EQ(options.Seed, 7u);
    EXPECT_EQ(options.MoveTimeLimit, 500);
    EXPECT_TRUE(options.Json);
    EXPECT_EQ(options.OpeningsFile, "o.txt");
    EXPECT_EQ(options.TranscriptFile, "t.txt");
    EXPECT_EQ(options.SavedGamesFolder, "games");

    const struct {
        std::vector<std::string> Arguments;
        std::string Error;
    } cases[] = {
        {{"a.so"}, "two plug-in libraries are needed, 1 given (see --help)"},
        {{"a.so", "b.so", "--games", "0"}, "--games takes a whole number from 1 to 1000000, not \"0\""},
        {{"a.so", "b.so", "--games", "1e3"}, "--games takes a whole number from 1 to 1000000, not \"1e3\""},
        {{"a.so", "b.so", "--concurrency"}, "--concurrency needs a value"},
        {{"a.so", "b.so", "--fast", "1"}, "unknown option --fast (see --help)"},
    };
    // A fresh options object per case, so no value from an earlier case or from the accepted parse
    // above can leak in.
    for (const auto& c : cases) {
        TMatchOptions refused;
        EXPECT_FALSE(ParseMatchOptions(c.Arguments, refused, error));
        EXPECT_EQ(error, c.Error);
    }
}

}  // namespace
