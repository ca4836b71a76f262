// The controller with two people at the board: clicks, scores, passes, the
// end of the game, first start and new games.

#include "game/tests/GameFixture.h"
#include "platform/SharedLibrary.h"

#include "storage/StatisticsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Texts = std::vector<std::string>;

// Reads the file in binary mode as raw bytes, so the size and byte values match what was written.
std::vector<unsigned char> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Every test here starts with two people and a stored pause of 400, which shows up as the Pause
// 400 event of a move.
class PersonGame : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Start(Person, Person, 400);
    }
};

TEST_F(PersonGame, FirstMoveScoresFourToOneAndPassesTheTurn) {
    EXPECT_EQ(View.Labels[White], "Игрок 1 - Человек");
    EXPECT_EQ(View.Labels[Black], "Игрок 2 - Человек");
    EXPECT_EQ(View.WhiteScore, "Белые: 2");
    // Clearing first leaves only the events of the one click.
    View.Events.clear();
    Click(5, 3);
    EXPECT_EQ(View.WhiteScore, "Белые: 4");
    EXPECT_EQ(View.BlackScore, "Чёрные: 1");
    EXPECT_EQ(Game->BoardBlock().SideToMove, Black);
    // The new disc, the one pause of the move, the flip, the marker, a repaint.
    EXPECT_EQ(View.Events, (Texts{"DrawDisc 5 3", "Pause 400", "DrawDisc 4 3", "Marker", "DrawBoard"}));
    EXPECT_TRUE(View.Messages.empty());
    EXPECT_FALSE(View.BusyCursor);
}

// The loop runs with messages on and then off: both clicks are refused either way, and only the
// notice depends on the toggle.
TEST_F(PersonGame, IllegalClickChangesNothing) {
    for (bool messages : {true, false}) {
        View.Toggles[ViewToggle::Messages] = messages;
        View.Messages.clear();
        Click(3, 3);  // occupied
        Click(0, 0);  // closes no line
        EXPECT_EQ(Game->BoardBlock().Cells, StartPosition());
        EXPECT_EQ(Game->BoardBlock().SideToMove, White);
        EXPECT_EQ(View.MessageTexts(), messages ? (Texts{"Так ходить нельзя", "Так ходить нельзя"}) : Texts{});
    }
    EXPECT_EQ(View.Messages[0].Caption, "Ошибка");
}

// The cases put square (5, 3) at x 301 to 350 and y 201 to 250, so X picks the first index and Y
// the second.
TEST_F(PersonGame, ClickPixelsMapToSquares) {
    // (x, y) -> the square (row, column) it plays, or none. Row (5, 3) is legal.
    struct Case {
        int X, Y;
        bool Plays;
    } cases[] = {
        {301, 201, true},   // the first pixel inside (5, 3)
        {350, 250, true},   // its last pixel
        {300, 225, false},  // the edge line before it: (4, 3), occupied
        {50, 60, false},    // pixel column 50: outside the squares
        {0, 0, false},      {-1000, 200, false}, {451, 200, false}, {2147483647, 2147483647, false},
    };
    for (const Case& c : cases) {
        // Each case starts from the opening, so an earlier case's move cannot leave (5, 3) White.
        Game->SetInitialPosition();
        View.Messages.clear();
        Game->FormClick(c.X, c.Y);
        EXPECT_EQ(Game->BoardBlock().Cells[CellIndex(5, 3)] == White, c.Plays) << c.X << "," << c.Y;
        // x 300 lands on the occupied (4, 3) and may draw the refusal notice; the other misses
        // fall outside the squares and must stay silent.
        if (!c.Plays && c.X != 300) {
            EXPECT_TRUE(View.Messages.empty()) << c.X << "," << c.Y;
        }
    }
}

TEST_F(PersonGame, PassNoticeAndEarlyEnd) {
    // After White's (0, 2) Black has no move but White has (2, 2); after that
    // neither side can move and the game ends 6:0 with empty squares left.
    SetPosition(BoardFrom({"WB......", "........", "WB......", "........", "........", "........",
                           "........", "........"}),
                White);
    Click(0, 2);
    EXPECT_EQ(View.MessageTexts(), (Texts{"У игрока 2 нет доступных ходов, игрок 1 ходит снова"}));
    EXPECT_EQ(View.Messages[0].Caption, "Информация");
    EXPECT_EQ(Game->BoardBlock().SideToMove, White);
    Click(2, 2);
    EXPECT_EQ(View.MessageTexts().back(), "Белые победили со счётом 6:0");
    EXPECT_TRUE(Game->BoardBlock().GameStopped);
    // Ending the game releases the players.
    EXPECT_EQ(Game->Players()[0], nullptr);

    // The people's win is recorded with White's 6 as its record and the final cells as the last
    // board.
    Statistics statistics;
    ReadStatistics(Folder, statistics);
    EXPECT_EQ(statistics.WhiteWinsHuman, 1u);
    EXPECT_EQ(statistics.WhiteRecordWhite, 6u);
    EXPECT_EQ(statistics.LastBoard, Game->BoardBlock().Cells);

    // A stopped game answers clicks with the "Новая игра" notice.
    Click(5, 5);
    EXPECT_EQ(View.MessageTexts().back(), "Нажмите кнопку \"Новая игра\", для того чтобы начать новую игру");
}

TEST_F(PersonGame, NewGameStartedWhileTheResultIsShownKeepsItsPlayers) {
    SetPosition(BoardFrom({"WB......", "........", "WB......", "........", "........", "........",
                           "........", "........"}),
                White);
    Click(0, 2);
    View.MessageCommandText = "Белые победили со счётом 6:0";
    // The new game is started from inside the result notice, so the end-of-game handling still
    // running around it must leave the fresh players and the opening in place.
    View.OnMessage = [&] { Game->N4Click(); };
    Click(2, 2);
    EXPECT_EQ(View.MessageTexts().back(), "Вы действительно начать новую игру?");
    EXPECT_FALSE(Game->BoardBlock().GameStopped);
    ASSERT_TRUE(Game->Players()[0] && Game->Players()[1]);
    EXPECT_EQ(Game->BoardBlock().Cells, StartPosition());
    Click(5, 3);
    EXPECT_EQ(Game->HistoryIndex(), 1);
}

TEST_F(PersonGame, ResultTexts) {
    struct Case {
        int White, Black;
        bool Force, Ends;
        const char* Text;
    } cases[] = {
        {40, 24, false, true, "Белые победили со счётом 40:24"},
        {20, 44, false, true, "Чёрные победили со счётом 20:44"},
        {32, 32, false, true, "Ничья"},
        {13, 0, true, true, "Белые победили со счётом 13:0"},
        {30, 33, false, false, nullptr},
    };
    for (const Case& c : cases) {
        Game->ResetGame();
        View.Messages.clear();
        // White fills indexes from 0 upward and Black from 63 downward, so the counts never
        // overlap while their sum is at most 64; 30:33 leaves one square empty and, without Force,
        // does not end the game.
        Board board = EmptyBoard();
        for (int i = 0; i < c.White; ++i)
            board[size_t(i)] = White;
        for (int i = 0; i < c.Black; ++i)
            board[size_t(63 - i)] = Black;
        // The cells are written straight into the block, with no moves and no history behind them.
        TControllerTestAccess::Block(*Game).Cells = board;
        EXPECT_EQ(Game->CheckGameEnd(c.Force), c.Ends);
        EXPECT_EQ(View.MessageTexts(), c.Text ? Texts{c.Text} : Texts{});
        EXPECT_EQ(bool(Game->BoardBlock().GameStopped), c.Ends);
    }
    Statistics statistics;
    ReadStatistics(Folder, statistics);
    // The four cases that end give two White wins (40:24 and the forced 13:0), one Black win and
    // one draw; 30:33 adds nothing.
    EXPECT_EQ(statistics.WhiteWinsHuman, 2u);
    EXPECT_EQ(statistics.BlackWinsHuman, 1u);
    EXPECT_EQ(statistics.Draws, 1u);

    // With messages off the game still ends and counts, silently.
    View.Toggles[ViewToggle::Messages] = false;
    Game->ResetGame();
    View.Messages.clear();
    // A board full of Black ends the game at once, and the second Black win reaches the statistics
    // with no message shown.
    TControllerTestAccess::Block(*Game).Cells.fill(Black);
    EXPECT_TRUE(Game->CheckGameEnd(false));
    EXPECT_TRUE(View.Messages.empty());
    ReadStatistics(Folder, statistics);
    EXPECT_EQ(statistics.BlackWinsHuman, 2u);
}

TEST_F(PersonGame, FullGamesByClicks) {
    // Each strategy picks legal square (moves played * k) mod n; these three
    // play whole games with passes to each of the three results.
    struct Case {
        int K, Passes;
        const char* Result;
    } cases[] = {
        {2, 2, "Белые победили со счётом 46:18"},
        {22, 2, "Чёрные победили со счётом 9:55"},
        {38, 3, "Ничья"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Game->StartNewGame(false), GameOutcome::Ready);
        View.Messages.clear();
        int moves = 0;
        while (!Game->BoardBlock().GameStopped) {
            int rows[64], columns[64];
            const int n = ListLegalMoves(*Game->SideToMovePlayer(), rows, columns, true);
            ASSERT_GT(n, 0);
            // The first move always takes index 0; with K 2, the fourth move (moves 3) among 5
            // legal squares takes 6 mod 5 = 1.
            const int pick = moves * c.K % n;
            Click(rows[pick], columns[pick]);
            ASSERT_EQ(Game->HistoryIndex(), ++moves);
        }
        const Texts messages = View.MessageTexts();
        // Each pass notice comes before the single result text, so a game with Passes passes shows
        // Passes + 1 messages.
        ASSERT_EQ(int(messages.size()), c.Passes + 1) << c.K;
        for (int i = 0; i < c.Passes; ++i)
            EXPECT_NE(messages[size_t(i)].find(" ходит снова"), std::string::npos) << messages[size_t(i)];
        EXPECT_EQ(messages.back(), c.Result);
        // 60 moves fill the 64 squares left after the four-disc opening, and the history holds two
        // more lines than there are moves.
        EXPECT_EQ(moves, 60);
        EXPECT_EQ(Game->HistoryLines().size(), 62u);
    }
    Statistics statistics;
    ReadStatistics(Folder, statistics);
    EXPECT_EQ(statistics.WhiteWinsHuman, 1u);
    EXPECT_EQ(statistics.BlackWinsHuman, 1u);
    EXPECT_EQ(statistics.Draws, 1u);
    // The 9:55 Black win supplies both of Black's record fields.
    EXPECT_EQ(statistics.BlackRecordBlack, 55u);
    EXPECT_EQ(statistics.BlackRecordWhite, 9u);
}

TEST_F(PersonGame, NewGameAsksOnlyWhileAGameRuns) {
    Click(5, 3);
    // Only one answer is queued: the first question is answered No and keeps the move, and the
    // next question, with the queue empty, ends in Yes, as the reset shows.
    View.Answers = {MessageAnswer::No};
    Game->N4Click();
    EXPECT_EQ(View.Messages.back().Text, "Вы действительно начать новую игру?");
    EXPECT_EQ(View.Messages.back().Buttons, MessageButtons::YesNo);
    EXPECT_EQ(Game->HistoryIndex(), 1);
    Game->N4Click();  // Yes
    EXPECT_EQ(Game->HistoryIndex(), 0);
    EXPECT_EQ(Game->BoardBlock().Cells, StartPosition());

    // With the players released, New Game no longer asks and simply starts.
    Game->ReleasePlayers();
    View.Messages.clear();
    Game->N4Click();
    EXPECT_TRUE(View.Messages.empty());
    EXPECT_FALSE(Game->BoardBlock().GameStopped);
}

TEST_F(PersonGame, HintsShowTheLegalSquaresOfTheSideToMove) {
    View.Toggles[ViewToggle::Hints] = true;
    Click(5, 3);
    const Board& hints = Game->BoardBlock().HintOverlay;
    for (int i = 0; i < 64; ++i) {
        // After White's (5, 3) these three are Black's only legal squares, and the overlay marks
        // them with Black.
        const bool legal = i == CellIndex(3, 2) || i == CellIndex(5, 2) || i == CellIndex(5, 4);
        EXPECT_EQ(hints[size_t(i)], legal ? Black : Empty) << i;
    }
    // After the game ended there are no players and no hints to compute.
    Game->ReleasePlayers();
    // Without players the overlay comes back all Empty.
    Game->ComputeHints();
    EXPECT_EQ(Game->BoardBlock().HintOverlay, EmptyBoard());
}

class FirstStart : public GameFixture {};

// No settings exist yet and the default library is not beside the test, so start-up falls back to
// the player dialog and restarts with the two people it writes.
TEST_F(FirstStart, WritesDefaultsAndRunsTheDialogWhenTheDefaultLibraryIsMissing) {
    View.OnPlayerDialog = [&] {
        WriteSettings(Person, Person);
        return true;
    };
    EXPECT_EQ(Game->StartUp(), GameOutcome::Restarted);
    EXPECT_EQ(View.PlayerDialogs, 1);
    EXPECT_FALSE(View.Terminating);
    ASSERT_TRUE(Game->Players()[0] && Game->Players()[1]);
    EXPECT_TRUE(Game->Players()[0]->IsHuman && Game->Players()[1]->IsHuman);
    EXPECT_FALSE(Game->BoardBlock().GameStopped);

    // The fallback wrote the defaults before the dialog replaced them.
    TControllerTestAccess::Block(*Game).Player1IsHuman = 1;
    TControllerTestAccess::Block(*Game).Player2IsHuman = 0;
    // With no dialog callback the dialog counts as cancelled, so this new game ends the program
    // after the defaults have been written again to the removed sv.dat.
    View.OnPlayerDialog = nullptr;
    std::filesystem::remove(Folder + "sv.dat");
    EXPECT_EQ(Game->StartNewGame(false), GameOutcome::Ending);
    const auto bytes = FileBytes(Folder + "sv.dat");
    // Only the size and the first bytes are checked; the library path and the 400 pause below are
    // the written defaults.
    ASSERT_EQ(bytes.size(), 1067u);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 7),
              (std::vector<unsigned char>{1, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(Game->Settings().LibraryPath[1], Folder + "Alg" + SharedLibrarySuffix);
    EXPECT_EQ(Game->Settings().MoveDelay, 400);
    EXPECT_TRUE(View.Terminating);  // the dialog was cancelled this time
}

}  // namespace
