// The move history: its lines and positions, showing and continuing from an
// earlier position, and saved games through the controller.

#include "game/History.h"
#include "game/tests/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Lines = std::vector<std::string>;

size_t CharacterCount(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char byte : utf8)
        n += (byte & 0xC0) != 0x80;
    return n;
}

TEST(MoveLine, Texts) {
    struct Case {
        int Number;
        CellValue Mover;
        int Row, Column;
        const char* Text;
    } cases[] = {
        {1, White, 5, 3, "1. Белые ... D:6"},
        {12, Black, 0, 7, "12.Чёрные .. H:1"},
        {9, Black, 7, 0, "9. Чёрные .. A:8"},
        {10, White, 0, 0, "10.Белые ... A:1"},
        {60, White, 2, 6, "60.Белые ... G:3"},
    };
    for (const Case& c : cases) {
        const std::string line = MoveLineText(c.Number, c.Mover, c.Row, c.Column);
        EXPECT_EQ(line, c.Text);
        EXPECT_EQ(CharacterCount(line), 16u) << line;
    }
}

class History : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Start(Person, Person);
    }
    // Two moves from a small position: White plays (0, 2), Black has no
    // move, White plays (2, 2) and no disc of Black is left.
    void PlayToAnEarlyEnd() {
        SetPosition(BoardFrom({"WB......", "........", "WB......", "........", "........", "........",
                               "........", "........"}),
                    White);
        TControllerTestAccess::Positions(*Game)[0] = {Game->BoardBlock().Cells, White};
        Click(0, 2);
        Click(2, 2);
        ASSERT_TRUE(Game->BoardBlock().GameStopped);
    }
    // Five moves of two people: D6 C4 C3 C6 B5 ... as (row, column).
    void PlayFive() {
        for (auto [row, column] : {std::pair{5, 3}, {5, 2}, {4, 2}, {3, 2}, {2, 4}})
            Click(row, column);
        ASSERT_EQ(Game->HistoryIndex(), 5);
    }
};

TEST_F(History, EveryMoveAddsItsLineAndRecord) {
    EXPECT_EQ(Game->HistoryLines(), (Lines{"Начало игры", "Текущий ход"}));
    Click(5, 3);
    EXPECT_EQ(Game->HistoryLines(), (Lines{"Начало игры", "1. Белые ... D:6", "Текущий ход"}));
    EXPECT_EQ(Game->HighlightedLine(), 1);
    EXPECT_EQ(Game->HistoryIndex(), 1);
    EXPECT_EQ(Game->PositionHistory()[1].Cells, Game->BoardBlock().Cells);
    EXPECT_EQ(Game->PositionHistory()[1].Side, Black);
    Click(5, 2);
    EXPECT_EQ(Game->HistoryLines()[2], "2. Чёрные .. C:6");
    EXPECT_EQ(Game->PositionHistory()[2].Side, White);
}

TEST_F(History, StepsBackAndForward) {
    PlayFive();
    const PositionHistory records = Game->PositionHistory();
    for (int expected = 4; expected >= 0; --expected) {
        Game->SB1Click();
        EXPECT_EQ(Game->HistoryIndex(), expected);
        EXPECT_EQ(Game->BoardBlock().Cells, records[size_t(expected)].Cells);
        EXPECT_EQ(Game->BoardBlock().SideToMove, records[size_t(expected)].Side);
        EXPECT_EQ(Game->HighlightedLine(), expected);
        EXPECT_TRUE(Game->BoardBlock().ViewingHistory);
    }
    Game->SB1Click();  // at the start nothing happens
    EXPECT_EQ(Game->HistoryIndex(), 0);
    EXPECT_EQ(Game->HistoryLines().size(), 7u);

    Game->LVClick(6);  // "Текущий ход" shows the position of the line before it
    EXPECT_EQ(Game->HistoryIndex(), 5);
    EXPECT_EQ(Game->BoardBlock().Cells, records[5].Cells);
    Game->SB2Click();  // the last line's number is 6, not 5: one step onto it
    EXPECT_EQ(Game->HighlightedLine(), 6);
    Game->SB1Click();
    Game->SB4Click();
    EXPECT_EQ(Game->HistoryIndex(), 5);
    EXPECT_FALSE(Game->BoardBlock().ViewingHistory);
    Game->LVClick(-1);  // no selection: nothing
    EXPECT_EQ(Game->HistoryIndex(), 5);
}

TEST_F(History, LinesBeyondThePositionTableAreNeverShown) {
    // Lines kept from older endings can outnumber the 64 records.
    TControllerTestAccess::Lines(*Game).resize(70, "…");
    Game->LVClick(66);
    EXPECT_EQ(Game->HistoryIndex(), 0);
    EXPECT_EQ(Game->HighlightedLine(), -1);
    EXPECT_EQ(Game->BoardBlock().Cells, StartPosition());
    // A position that does not match its move count never writes past the table.
    TControllerTestAccess::HistoryIndex(*Game) = PositionHistorySize - 1;
    Click(5, 3);
    EXPECT_EQ(Game->HistoryIndex(), PositionHistorySize - 1);
    EXPECT_EQ(Game->PositionHistory().back().Cells, Game->BoardBlock().Cells);
}

TEST_F(History, ContinueFromASelectedMoveCutsTheLaterLines) {
    PlayFive();
    Game->LVClick(2);
    View.Answers = {MessageAnswer::No};
    Click(0, 0);  // a click while an earlier position is shown asks first
    EXPECT_EQ(View.Messages.back().Text, "Вы действительно хотите начать с этой позиции?");
    EXPECT_EQ(Game->HistoryLines().size(), 7u);
    Click(0, 0);  // Yes
    EXPECT_EQ(Game->HistoryLines(),
              (Lines{"Начало игры", "1. Белые ... D:6", "2. Чёрные .. C:6", "Текущий ход"}));
    EXPECT_EQ(Game->HistoryIndex(), 2);
    EXPECT_EQ(Game->HighlightedLine(), 2);
    EXPECT_FALSE(Game->BoardBlock().ViewingHistory);
    Click(4, 2);  // play goes on from the shown position
    EXPECT_EQ(Game->HistoryLines()[3], "3. Белые ... C:5");
}

TEST_F(History, AComputerStartsOnThePickedPositionAndMovesOnContinue) {
    Start(Person, Computer(SCRIPT_B_PATH));
    Click(5, 3);
    Click(2, 4);
    ASSERT_EQ(Game->HistoryIndex(), 4);
    ClearLog();
    Game->LVClick(1);  // Black, the computer, is to move there
    EXPECT_EQ(Log(), (Lines{"ScriptB EndGame", "ScriptB InitBoard 0", "ScriptB StartGame 0"}));
    Game->SB3Click();
    EXPECT_EQ(Game->HistoryIndex(), 2);
    EXPECT_EQ(Game->HistoryLines().size(), 4u);
    EXPECT_EQ(Log().back(), "ScriptB ComputerMove 3 2");
    for (const std::string& line : Log())
        EXPECT_NE(line, "ScriptB MISMATCH");
}

TEST_F(History, PickingALineAfterTheEndResumesPlay) {
    PlayToAnEarlyEnd();
    Game->LVClick(0);
    EXPECT_FALSE(Game->BoardBlock().GameStopped);
    EXPECT_FALSE(Game->BoardBlock().ViewingHistory);
    // The old ending's lines go, as when continuing from a selected move, so
    // the list never outgrows what a saved game holds.
    EXPECT_EQ(Game->HistoryLines(), (Lines{"Начало игры", "Текущий ход"}));
    EXPECT_EQ(Game->BoardBlock().Cells, Game->PositionHistory()[0].Cells);
    EXPECT_EQ(Game->BoardBlock().SideToMove, White);
    Click(2, 2);  // the next click plays from the shown position
    EXPECT_EQ(Game->BoardBlock().Cells[CellIndex(2, 1)], White);
    EXPECT_EQ(Game->HistoryIndex(), 1);
    EXPECT_EQ(Game->HistoryLines().size(), 3u);
}

TEST_F(History, ASideWithoutAMoveInAShownPositionPassesTheTurn) {
    // After White's first move Black has no move and White moves again, but
    // the record of that move names Black, the mover's opponent.
    PlayToAnEarlyEnd();
    ASSERT_EQ(Game->PositionHistory()[1].Side, Black);
    Game->LVClick(1);
    EXPECT_EQ(Game->BoardBlock().SideToMove, White);  // not left stuck on Black
    Click(2, 2);
    EXPECT_EQ(Game->HistoryIndex(), 2);
    EXPECT_TRUE(Game->BoardBlock().GameStopped);  // and the game ends again
}

TEST_F(History, AFinishedGameResumedFromTheStartCanBeSavedAgain) {
    View.Toggles[ViewToggle::Messages] = false;
    // Both sides play their first legal square until the game ends.
    while (!Game->BoardBlock().GameStopped) {
        int rows[64], columns[64];
        ASSERT_GT(ListLegalMoves(*Game->SideToMovePlayer(), rows, columns, true), 0);
        Click(rows[0], columns[0]);
    }
    ASSERT_GT(Game->HistoryIndex(), 50);
    Game->LVClick(0);
    Click(5, 3);
    EXPECT_EQ(Game->HistoryLines().size(), 3u);
    EXPECT_TRUE(Game->SaveGameTo(Folder + "again.rvr"));
}

TEST_F(History, SavedGamesRoundTrip) {
    const std::string path = Folder + "game.rvr";
    ASSERT_TRUE(Game->SaveGameTo(path));
    EXPECT_EQ(std::filesystem::file_size(path), 4210u);

    Click(5, 3);
    Click(5, 2);
    Click(4, 2);
    const BoardBlock saved = Game->BoardBlock();
    const Lines lines = Game->HistoryLines();
    ASSERT_TRUE(Game->SaveGameTo(path));
    EXPECT_EQ(std::filesystem::file_size(path), 4270u);

    Game->N4Click();
    EXPECT_EQ(Game->LoadGameFrom(Folder + "missing.rvr"), LoadOutcome::Failed);
    EXPECT_EQ(Game->HistoryIndex(), 0);
    EXPECT_EQ(Game->BoardBlock().Cells, StartPosition());

    ASSERT_EQ(Game->LoadGameFrom(path), LoadOutcome::Loaded);
    EXPECT_EQ(Game->HistoryIndex(), 3);
    EXPECT_EQ(Game->HistoryLines(), lines);
    EXPECT_EQ(Game->HighlightedLine(), -1);
    EXPECT_EQ(Game->BoardBlock().Cells, saved.Cells);
    EXPECT_EQ(Game->BoardBlock().SideToMove, Black);
    EXPECT_EQ(View.WhiteScore, "Белые: 5");  // refreshed at once
    EXPECT_EQ(View.BlackScore, "Чёрные: 2");
    Game->SB1Click();
    EXPECT_EQ(Game->BoardBlock().Cells, Game->PositionHistory()[2].Cells);
}

TEST_F(History, LoadingRestartsAComputerPlayerOnTheLoadedPosition) {
    const std::string path = Folder + "game.rvr";
    Click(5, 3);
    ASSERT_TRUE(Game->SaveGameTo(path));  // Black to move
    Start(Person, Computer(SCRIPT_B_PATH));
    View.Toggles[ViewToggle::Hints] = true;
    ClearLog();
    ASSERT_EQ(Game->LoadGameFrom(path), LoadOutcome::Loaded);
    EXPECT_EQ(Log(), (Lines{"ScriptB EndGame", "ScriptB InitBoard 0", "ScriptB StartGame 0"}));
    EXPECT_EQ(Game->BoardBlock().HintOverlay[CellIndex(3, 2)], Black);
    Game->MakeMove(-1, -1);  // the computer plays on the position it was told of
    EXPECT_EQ(Log().back(), "ScriptB ComputerMove 3 2");
    EXPECT_EQ(Game->HistoryIndex(), 2);
}

TEST_F(History, LoadingDuringTheTurnLoopStopsIt) {
    const std::string path = Folder + "game.rvr";
    ASSERT_TRUE(Game->SaveGameTo(path));  // the start position
    Start(Person, Computer(SCRIPT_B_PATH));
    View.OnPump = [&](int) {
        if (!Game->IsTurnLoopRunning() || Log().back() != "ScriptB ComputerMove 3 2")
            return false;
        EXPECT_EQ(Game->LoadGameFrom(path), LoadOutcome::Loaded);
        return true;
    };
    Click(5, 3);
    EXPECT_EQ(Game->BoardBlock().Cells, StartPosition());
    EXPECT_EQ(Game->HistoryIndex(), 0);
    EXPECT_EQ(Game->BoardBlock().SideToMove, White);
}

}  // namespace
