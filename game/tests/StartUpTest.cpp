// The start-up routine with its restart, the saved game of the command line,
// the pointer over the board, and the close question, without a window.

#include "game/BoardGeometry.h"
#include "game/tests/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Lines = std::vector<std::string>;

class StartUp : public GameFixture {};

TEST_F(StartUp, ACommandLineGameThatCannotBeReadLeavesTheNewGame) {
    WriteSettings(Person, Person);
    Game->SetCommandLineGame(Folder + "missing file.rvr");
    EXPECT_EQ(Game->StartUp(), GameOutcome::Ready);
    EXPECT_EQ(View.MessageTexts(), Lines{"Не удалось загрузить игру"});
    EXPECT_EQ(Game->BoardBlock().Cells, StartPosition());
    EXPECT_EQ(View.Events.back(), "DrawBoard");
}

TEST_F(StartUp, TheCommandLineGameOpensOnceAlsoAfterARestart) {
    WriteSettings(Person, Person);
    ASSERT_EQ(Game->StartUp(), GameOutcome::Ready);
    Click(5, 3);
    const std::string path = Folder + "партия с пробелом.rvr";
    ASSERT_TRUE(Game->SaveGameTo(path));

    WriteSettings(Person, Computer(NO_INIT_PATH));  // the next start cannot bind Black
    View.OnPlayerDialog = [&] {
        WriteSettings(Person, Person);
        return true;
    };
    View.Messages.clear();
    View.Events.clear();
    Game->SetCommandLineGame(path);
    EXPECT_EQ(Game->StartUp(), GameOutcome::Restarted);
    EXPECT_EQ(View.PlayerDialogs, 1);
    EXPECT_EQ(View.EventsStartingWith("ApplyColours").size(), 1u);
    EXPECT_TRUE(View.Messages.empty());
    EXPECT_EQ(Game->HistoryIndex(), 1);  // the saved game, loaded by the restart
    EXPECT_EQ(Game->BoardBlock().SideToMove, Black);
}

TEST_F(StartUp, CloseQuestionOnlyForAGameWithMoves) {
    Start(Person, Person);
    EXPECT_TRUE(Game->FormCloseQuery());  // no move yet
    Click(5, 3);
    View.Answers = {MessageAnswer::Cancel, MessageAnswer::No};
    EXPECT_FALSE(Game->FormCloseQuery());
    EXPECT_TRUE(Game->FormCloseQuery());
    View.Answers = {MessageAnswer::Yes};
    View.GameFiles = {std::nullopt};  // the save dialog cancelled
    EXPECT_FALSE(Game->FormCloseQuery());
    View.Answers = {MessageAnswer::Yes};
    View.GameFiles = {Folder + "saved.rvr"};
    EXPECT_TRUE(Game->FormCloseQuery());
    EXPECT_TRUE(std::filesystem::exists(Folder + "saved.rvr"));
    View.Messages.clear();
    View.Terminating = true;  // the program is ending on its own
    EXPECT_TRUE(Game->FormCloseQuery());
    EXPECT_TRUE(View.Messages.empty());
}

class Pointer : public GameFixture {
protected:
    void MoveTo(int row, int column) { Game->FormMouseMove(SquareEdge(row) + 25, SquareEdge(column) + 25); }
};

TEST_F(Pointer, VisualisationHighlightsEmptySquaresAndPicksTheCursor) {
    Start(Person, Person);
    View.Toggles[ViewToggle::Visualisation] = true;
    const struct {
        int Row, Column;
        std::vector<std::string> Drawn;
        BoardCursor Cursor;
        int HoverRow;
    } steps[] = {
        {5, 3, {"DrawHighlight 5 3"}, BoardCursor::WhiteDisc, 5},
        {5, 3, {}, BoardCursor::WhiteDisc, 5},  // the same square: nothing again
        {0, 0, {"DrawEmptySquare 5 3", "DrawHighlight 0 0"}, BoardCursor::NoEntry, 0},
        {3, 3, {"DrawEmptySquare 0 0"}, BoardCursor::Arrow, -1},  // a disc: no highlight
        {-1, 3, {}, BoardCursor::Arrow, -1},                      // off the board
    };
    for (const auto& step : steps) {
        View.Events.clear();
        MoveTo(step.Row, step.Column);
        EXPECT_EQ(View.Events, step.Drawn) << step.Row << "," << step.Column;
        EXPECT_EQ(View.Cursor, step.Cursor) << step.Row << "," << step.Column;
        EXPECT_EQ(TControllerTestAccess::HoverRow(*Game), step.HoverRow);
    }
    Click(5, 3);
    MoveTo(5, 2);
    EXPECT_EQ(View.Cursor, BoardCursor::BlackDisc);
}

TEST_F(Pointer, WithoutVisualisationTheHandMarksLegalSquaresOnly) {
    Start(Person, Person);
    MoveTo(5, 3);
    EXPECT_EQ(View.Cursor, BoardCursor::HandPoint);
    MoveTo(0, 0);
    EXPECT_EQ(View.Cursor, BoardCursor::Arrow);
    EXPECT_TRUE(View.EventsStartingWith("DrawHighlight").empty());
}

TEST_F(Pointer, NoPlayersMeansNoLegalSquare) {
    Start(Person, Person);
    // A failed re-creation of the players, then Cancel, leaves a running
    // game without players.
    Game->ReleasePlayers();
    TControllerTestAccess::Block(*Game).GameStopped = 0;
    EXPECT_FALSE(Game->IsLegalForSideToMove(5, 3));
    View.Cursor = BoardCursor::NoEntry;
    MoveTo(5, 3);
    EXPECT_EQ(View.Cursor, BoardCursor::Arrow);
    TControllerTestAccess::Block(*Game).GameStopped = 1;  // no game: the pointer changes nothing
    View.Cursor = BoardCursor::NoEntry;
    MoveTo(5, 3);
    EXPECT_EQ(View.Cursor, BoardCursor::NoEntry);
}

}  // namespace
