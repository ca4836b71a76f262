/*
 * Tests for the text that names a player and for binding a computer player to a plug-in library,
 * judged by the call log the test plug-ins write. The binding tests build a TComp on the fixture's
 * start board, then check IsBound, HasOpponentMove and the log both inside a block and after the
 * player is destroyed. The last test pairs players and plays moves through PlayMove, so the order
 * of the opponent's notice and the board change shows in the log.
 */
#include "game/Player.h"
#include "game/Rules.h"
#include "game/tests/GameFixture.h"
#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(PlayerLabel, Texts) {
    EXPECT_EQ(PlayerLabel(true, White, {}), "Игрок 1 - Человек");
    EXPECT_EQ(PlayerLabel(true, Black, {}), "Игрок 2 - Человек");
    // Only the file name is shown; the folder part of the path is dropped.
    EXPECT_EQ(PlayerLabel(false, Black, "/some/folder/Alg.dll"), "Игрок 2 - Компьютер. Библиотека: Alg.dll");
    EXPECT_EQ(PlayerLabel(false, White, "Alg.so"), "Игрок 1 - Компьютер. Библиотека: Alg.so");
}

// The binding of a computer player, seen from the plug-in's call log.
class Binding : public GameFixture {
protected:
    Board Cells = StartPosition();
};

TEST_F(Binding, CompletePlugInGetsInitBoardThenStartGameAndEndGameLast) {
    {
        TComp computer(Black, SCRIPT_A_PATH, &Cells, White);
        EXPECT_TRUE(computer.IsBound());
        EXPECT_TRUE(computer.HasOpponentMove());
        // The label takes its name from the path, so the platform's library suffix is part of it.
        EXPECT_EQ(computer.Label, std::string("Игрок 2 - Компьютер. Библиотека: ScriptA") + SharedLibrarySuffix);
        EXPECT_EQ(Log(), (Lines{"ScriptA InitBoard 0", "ScriptA StartGame 1"}));
    }
    // EndGame shows up only once the player is destroyed at the end of the block.
    EXPECT_EQ(Log(), (Lines{"ScriptA InitBoard 0", "ScriptA StartGame 1", "ScriptA EndGame"}));
}

TEST_F(Binding, LibraryWithOnlyTheRequiredExportsBinds) {
    TComp computer(White, MINIMAL_PATH, &Cells, White);
    EXPECT_TRUE(computer.IsBound());
    // The minimal library has no OpponentMove export, and its log shows no StartGame.
    EXPECT_FALSE(computer.HasOpponentMove());
    EXPECT_EQ(Log(), (Lines{"Minimal InitBoard 1"}));
}

TEST_F(Binding, MissingInitBoardFailsButEndGameIsStillCalled) {
    {
        TComp computer(Black, NO_INIT_PATH, &Cells, White);
        EXPECT_FALSE(computer.IsBound());
        EXPECT_FALSE(computer.HasOpponentMove());
        // Binding failed before any call reached the plug-in.
        EXPECT_TRUE(Log().empty());
    }
    // Destroying the player still calls EndGame, even though binding failed.
    EXPECT_EQ(Log(), (Lines{"NoInit EndGame"}));
}

TEST_F(Binding, MissingLibraryFails) {
    TComp computer(Black, Folder + "Alg.so", &Cells, White);
    EXPECT_FALSE(computer.IsBound());
    EXPECT_FALSE(computer.IsLoaded());
}

TEST_F(Binding, PlayMoveTellsAComputerOpponentBeforeTheBoardChanges) {
    TMan person(White, &Cells);
    TComp computer(Black, SCRIPT_A_PATH, &Cells, White);
    TPlayer::Pair(person, computer);
    // An observer that draws nothing and skips the pause, so PlayMove runs without a window.
    struct : TMoveObserver {
        void DrawDisc(int, int) override {}
        void MovePause() override {}
    } quiet;
    PlayMove(person, 2, 4, quiet);
    // The script player logs MISMATCH when the host board already changed.
    EXPECT_EQ(Log(), (Lines{"ScriptA InitBoard 0", "ScriptA StartGame 1", "ScriptA OpponentMove 2 4"}));

    // A person opponent, or a computer without OpponentMove, is told nothing.
    TComp minimal(White, MINIMAL_PATH, &Cells, Black);
    TPlayer::Pair(minimal, person);
    // Only the calls made by the two moves below are checked.
    ClearLog();
    PlayMove(person, 5, 3, quiet);
    PlayMove(minimal, 2, 3, quiet);
    EXPECT_TRUE(Log().empty());
}

}  // namespace
