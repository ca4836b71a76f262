// The controller with computer players: games through real plug-ins, the
// binding failure, failing plug-ins, and commands run inside the turn loop.

#include "game/tests/GameFixture.h"
#include "platform/ProgramFolder.h"
#include "platform/SharedLibrary.h"

#include "storage/StatisticsFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

using Lines = std::vector<std::string>;

long CountOf(const Lines& lines, const std::string& line) { return std::count(lines.begin(), lines.end(), line); }

// The moves of the log in order: "<player> <row> <column>" for every
// ComputerMove answer, and each OpponentMove report with the player told.
struct MoveReports {
    Lines Answers, Reports;
};

MoveReports MovesOf(const Lines& log) {
    MoveReports moves;
    for (const std::string& line : log) {
        std::istringstream words(line);
        std::string player, call, row, column;
        words >> player >> call >> row >> column;
        if (call == "ComputerMove")
            moves.Answers.push_back(player + " " + row + " " + column);
        else if (call == "OpponentMove")
            moves.Reports.push_back(player + " " + row + " " + column);
    }
    return moves;
}

class ComputerGame : public GameFixture {};

TEST_F(ComputerGame, TwoPlugInsPlayAWholeGameAndHearEveryMoveOnce) {
    Start(Computer(SCRIPT_A_PATH), Computer(SCRIPT_B_PATH), 250);
    // White is a computer: the start-up leaves the game to "Новая игра".
    EXPECT_TRUE(Game->BoardBlock().GameStopped);
    EXPECT_EQ(Game->Players()[0], nullptr);
    EXPECT_EQ(Log(), (Lines{"ScriptA InitBoard 1", "ScriptA StartGame 1", "ScriptB InitBoard 0",
                            "ScriptB StartGame 1", "ScriptA EndGame", "ScriptB EndGame"}));
    ClearLog();
    View.Messages.clear();
    const int pumpsBefore = View.Pumps;

    Game->N4Click();  // no question: no game runs
    const Lines log = Log();
    EXPECT_EQ(CountOf(log, "ScriptA MISMATCH") + CountOf(log, "ScriptB MISMATCH"), 0);
    EXPECT_EQ(log.front(), "ScriptA InitBoard 1");
    EXPECT_EQ(CountOf(log, "ScriptA EndGame"), 1);
    EXPECT_EQ(CountOf(log, "ScriptB EndGame"), 1);

    // Every answer is played and reported to the other side exactly once.
    const MoveReports moves = MovesOf(log);
    ASSERT_EQ(moves.Answers.size(), moves.Reports.size());
    for (size_t i = 0; i < moves.Answers.size(); ++i) {
        const std::string& answer = moves.Answers[i];
        const std::string other = answer.rfind("ScriptA", 0) == 0 ? "ScriptB" : "ScriptA";
        EXPECT_EQ(moves.Reports[i], other + answer.substr(7)) << i;
    }
    EXPECT_EQ(Game->HistoryIndex(), int(moves.Answers.size()));
    // Two pumps and two pauses per computer move.
    EXPECT_EQ(View.Pumps - pumpsBefore, 2 * int(moves.Answers.size()));
    EXPECT_EQ(View.EventsStartingWith("Pause").size(), 2 * moves.Answers.size());
    EXPECT_TRUE(Game->BoardBlock().GameStopped);
    EXPECT_FALSE(View.BusyCursor);

    Statistics statistics;
    ReadStatistics(Folder, statistics);
    EXPECT_EQ(statistics.WhiteWinsComputer + statistics.BlackWinsComputer + statistics.Draws, 1u);
    EXPECT_EQ(statistics.LastWhiteHuman, 0);
    EXPECT_EQ(statistics.LastBlackHuman, 0);
}

TEST_F(ComputerGame, PersonAgainstAPlugInWithOnlyTheRequiredExports) {
    Start(Person, Computer(MINIMAL_PATH));
    EXPECT_FALSE(Game->BoardBlock().GameStopped);
    Click(5, 3);
    EXPECT_EQ(Game->HistoryIndex(), 2);
    EXPECT_EQ(Game->BoardBlock().SideToMove, White);
    EXPECT_EQ(Log(), (Lines{"Minimal InitBoard 0", "Minimal ComputerMove 3 2"}));
    EXPECT_EQ(Game->BoardBlock().Cells[CellIndex(3, 2)], Black);
}

TEST_F(ComputerGame, PassNoticesNameTheRightSide) {
    // White plays (0, 2) first; Black has no move then, so White moves again.
    const Board position = BoardFrom({"WB......", "........", "WB......", "........", "........", "........",
                                      "........", "........"});
    struct Case {
        PlayerSetup WhitePlayer, BlackPlayer;
        const char* Notice;
    } cases[] = {
        {Person, Person, "У игрока 2 нет доступных ходов, игрок 1 ходит снова"},
        {Person, Computer(SCRIPT_B_PATH), "У компьютера нет доступных ходов, ходите снова"},
        {Computer(SCRIPT_A_PATH), Person, "У вас нет доступных ходов, компьютер ходит снова"},
        {Computer(SCRIPT_A_PATH), Computer(SCRIPT_B_PATH), "У игрока 2 нет доступных ходов, игрок 1 ходит снова"},
    };
    for (const Case& c : cases) {
        Start(c.WhitePlayer, c.BlackPlayer);
        SetPosition(position, White);
        View.Messages.clear();
        if (c.WhitePlayer.Human)
            Click(0, 2);
        else
            Game->MakeMove(-1, -1);
        ASSERT_FALSE(View.Messages.empty());
        EXPECT_EQ(View.Messages[0].Text, c.Notice);
        EXPECT_EQ(Game->BoardBlock().Cells[CellIndex(0, 1)], White);
    }
}

class BindingFailure : public GameFixture {};

TEST_F(BindingFailure, OkRestartsWithFreshPlayersAfterTheFailedOnesAreGone) {
    WriteSettings(Computer(SCRIPT_A_PATH), Computer(NO_INIT_PATH));
    View.OnPlayerDialog = [&] {
        // The creation has unwound: nothing of it is left, and the failed
        // library's EndGame has run, as has White's.
        EXPECT_EQ(Game->Players()[0], nullptr);
        EXPECT_EQ(Game->Players()[1], nullptr);
        EXPECT_EQ(Log(), (Lines{"ScriptA InitBoard 1", "ScriptA StartGame 1", "NoInit EndGame", "ScriptA EndGame"}));
        WriteSettings(Person, Computer(SCRIPT_B_PATH));
        return true;
    };
    EXPECT_EQ(Game->StartUp(), GameOutcome::Restarted);
    EXPECT_EQ(View.PlayerDialogs, 1);
    // The restart ran the start-up's steps once, and the interrupted one stopped.
    EXPECT_EQ(View.EventsStartingWith("ApplyColours").size(), 1u);
    EXPECT_FALSE(View.Terminating);
    ASSERT_NE(Game->Players()[1], nullptr);
    EXPECT_FALSE(Game->Players()[1]->IsHuman);
    EXPECT_EQ(View.Labels[Black], std::string("Игрок 2 - Компьютер. Библиотека: ScriptB") + SharedLibrarySuffix);
    Click(5, 3);  // the new players play
    EXPECT_EQ(Game->HistoryIndex(), 2);
}

TEST_F(BindingFailure, CancelEndsTheProgramWithoutPlayers) {
    WriteSettings(Person, Computer(NO_INIT_PATH));
    EXPECT_EQ(Game->StartUp(), GameOutcome::Ending);
    EXPECT_EQ(View.PlayerDialogs, 1);
    EXPECT_TRUE(View.EventsStartingWith("ApplyColours").empty());
    EXPECT_TRUE(View.Terminating);
    EXPECT_EQ(Game->Players()[0], nullptr);
    EXPECT_EQ(Game->Players()[1], nullptr);
    EXPECT_EQ(Log(), (Lines{"NoInit EndGame"}));
    EXPECT_TRUE(View.Messages.empty());  // the binding itself shows nothing
}

TEST_F(ComputerGame, AThrowingPlugInStopsItsGameAndStillHearsEndGame) {
    Start(Person, Computer(THROWING_PATH));
    View.Toggles[ViewToggle::Messages] = false;  // the error shows all the same
    Click(5, 3);
    ASSERT_EQ(View.Messages.size(), 1u);
    EXPECT_EQ(View.Messages[0].Text, "Библиотека Throwing" + std::string(SharedLibrarySuffix) +
                                         " аварийно завершилась при вызове ComputerMove (исключение)");
    EXPECT_EQ(View.Messages[0].Caption, "Ошибка");
    EXPECT_EQ(View.Messages[0].Icon, MessageIcon::Error);
    EXPECT_FALSE(View.Terminating);
    EXPECT_TRUE(Game->BoardBlock().GameStopped);
    EXPECT_EQ(Game->Players()[1], nullptr);
    EXPECT_EQ(Log(), (Lines{"Throwing InitBoard 0", "Throwing ComputerMove", "Throwing EndGame"}));
    EXPECT_EQ(Game->HistoryIndex(), 1);  // the person's move stays
}

// An answer the computer may not play is refused: the position stays, the
// game stops without a result, and the error names the library and the square.
TEST_F(ComputerGame, AnswersThatMayNotBePlayedStopTheGame) {
    const std::string library = std::string(BAD_ANSWER_PATH).substr(FolderOf(BAD_ANSWER_PATH).size());
    const std::string illegal = "Библиотека " + library + " сделала недопустимый ход ";
    const std::string noMove = "Библиотека " + library + " не сделала хода, хотя у неё есть допустимый ход";
    const struct Case {
        const char* Answer;
        std::string Message;
    } cases[] = {{"-1 -1", noMove},        {"-1 3", noMove},
                 {"3 -1", noMove},         {"none", noMove},
                 {"8 0", illegal + "(8, 0)"}, {"-2 4", illegal + "(-2, 4)"},
                 {"1000000 1000000", illegal + "(1000000, 1000000)"},
                 {"0 0", illegal + "A:1"},  // empty, but closes nothing off
                 {"4 4", illegal + "E:5"}};  // occupied
    for (const Case& c : cases) {
        setenv("FLIPFIELD_TEST_ANSWER", c.Answer, 1);
        Start(Person, Computer(BAD_ANSWER_PATH));
        View.Messages.clear();
        Click(5, 3);
        Board afterWhite = StartPosition();
        afterWhite[CellIndex(5, 3)] = afterWhite[CellIndex(4, 3)] = White;
        EXPECT_EQ(Game->BoardBlock().Cells, afterWhite) << c.Answer;
        EXPECT_EQ(Game->HistoryIndex(), 1) << c.Answer;
        EXPECT_EQ(Game->BoardBlock().GameStopped, 1) << c.Answer;
        EXPECT_FALSE(Game->Players()[0] || Game->Players()[1]) << c.Answer;
        EXPECT_FALSE(View.BusyCursor) << c.Answer;
        ASSERT_EQ(View.Messages.size(), 1u) << c.Answer;
        EXPECT_EQ(View.Messages[0].Text, c.Message);
        EXPECT_EQ(View.Messages[0].Caption, "Ошибка");
        EXPECT_EQ(View.Messages[0].Icon, MessageIcon::Error);
        EXPECT_FALSE(std::filesystem::exists(Folder + "stat.dat")) << c.Answer;  // no result
        // The game can go on: new players are made on the position as it is.
        setenv("FLIPFIELD_TEST_ANSWER", "2 3", 1);
        EXPECT_EQ(Game->PlayersChanged(), GameOutcome::Ready);
        EXPECT_EQ(Game->BoardBlock().GameStopped, 0) << c.Answer;
    }
    unsetenv("FLIPFIELD_TEST_ANSWER");
}

TEST_F(ComputerGame, ThePauseIsClampedWhereItIsMade) {
    struct Case {
        int Stored;
        Lines Pauses;
    } cases[] = {{400, {"Pause 400", "Pause 400", "Pause 400"}},
                 {0, {}},
                 {70000, {"Pause 60000", "Pause 60000", "Pause 60000"}},
                 {-5, {}}};
    for (const Case& c : cases) {
        Start(Person, Computer(SCRIPT_B_PATH), c.Stored);
        EXPECT_EQ(Game->Settings().MoveDelay, c.Stored);
        View.Events.clear();
        Click(5, 3);  // the person's pause, then the computer's two
        EXPECT_EQ(View.EventsStartingWith("Pause"), c.Pauses) << c.Stored;
    }
}

TEST_F(ComputerGame, NewGameDuringThePumpAfterAnAnswerDropsThatAnswer) {
    Start(Person, Computer(SCRIPT_B_PATH));
    // The pump right after Black's answer: the user starts a new game between
    // two people.
    View.OnPump = [&](int) {
        if (!Game->IsTurnLoopRunning() || Log().back() != "ScriptB ComputerMove 3 2")
            return false;
        WriteSettings(Person, Person);
        Game->N4Click();
        return true;
    };
    Click(5, 3);
    EXPECT_EQ(View.MessageTexts(), (Lines{"Вы действительно начать новую игру?"}));
    EXPECT_EQ(Game->BoardBlock().Cells, StartPosition());
    EXPECT_EQ(Game->HistoryIndex(), 0);
    EXPECT_EQ(Game->HistoryLines().size(), 2u);
    EXPECT_EQ(Game->BoardBlock().SideToMove, White);
    ASSERT_NE(Game->Players()[1], nullptr);
    EXPECT_TRUE(Game->Players()[1]->IsHuman);
    EXPECT_EQ(CountOf(Log(), "ScriptB EndGame"), 1);
    EXPECT_FALSE(View.BusyCursor);
}

TEST_F(ComputerGame, NewComputerGameDuringAComputerGameReplacesIt) {
    Start(Computer(SCRIPT_A_PATH), Computer(SCRIPT_B_PATH));
    // At the top of the fifth move the user starts a new game, which plays to
    // its end inside the pump; the outer loop must then stop.
    View.OnPump = [&](int pump) {
        if (pump != 9)
            return false;
        Game->N4Click();
        return true;
    };
    Game->N4Click();
    const Lines log = Log();
    EXPECT_EQ(CountOf(log, "ScriptA MISMATCH") + CountOf(log, "ScriptB MISMATCH"), 0);
    EXPECT_EQ(CountOf(log, "ScriptA InitBoard 1"), 3);  // start-up, first game, second game
    EXPECT_EQ(CountOf(log, "ScriptA EndGame"), 3);
    const MoveReports moves = MovesOf(log);
    // The first game made four moves; the second ran to its end.
    EXPECT_EQ(Game->HistoryIndex(), int(moves.Answers.size()) - 4);
    EXPECT_TRUE(Game->BoardBlock().GameStopped);
    Statistics statistics;
    ReadStatistics(Folder, statistics);
    EXPECT_EQ(statistics.WhiteWinsComputer + statistics.BlackWinsComputer + statistics.Draws, 1u);
}

TEST_F(ComputerGame, SettingsChangedBeforeAComputerMoveStopTheGame) {
    Start(Computer(SCRIPT_A_PATH), Computer(SCRIPT_B_PATH));
    // At the top of the third move the user gives White's library to Black
    // and Black's to White: with a computer as White the game stays stopped.
    View.OnPump = [&](int pump) {
        if (pump != 5)
            return false;
        WriteSettings(Computer(SCRIPT_B_PATH), Computer(SCRIPT_A_PATH));
        Game->ReadSettingsNow();
        EXPECT_EQ(Game->PlayersChanged(), GameOutcome::Ready);
        return true;
    };
    Game->N4Click();
    EXPECT_EQ(Game->HistoryIndex(), 2);
    EXPECT_TRUE(Game->BoardBlock().GameStopped);
    EXPECT_EQ(View.Labels[White], std::string("Игрок 1 - Компьютер. Библиотека: ScriptB") + SharedLibrarySuffix);
    EXPECT_EQ(Log().back(), "ScriptA StartGame 1");
}

TEST_F(ComputerGame, PlayersChangedDuringThePumpAreNeverUsedAgain) {
    Start(Person, Computer(SCRIPT_B_PATH));
    View.OnPump = [&](int) {
        if (!Game->IsTurnLoopRunning() || Log().back() != "ScriptB ComputerMove 3 2")
            return false;
        WriteSettings(Person, Computer(SCRIPT_A_PATH));
        Game->ReadSettingsNow();
        EXPECT_EQ(Game->PlayersChanged(), GameOutcome::Ready);  // the settings dialog closed with OK
        return true;
    };
    Click(5, 3);
    // Black's pending answer was not played on the new players' position.
    Board afterWhite = StartPosition();
    afterWhite[CellIndex(5, 3)] = afterWhite[CellIndex(4, 3)] = White;
    EXPECT_EQ(Game->BoardBlock().Cells, afterWhite);
    EXPECT_EQ(Game->HistoryIndex(), 1);
    EXPECT_EQ(Log().back(), "ScriptA StartGame 0");
    EXPECT_FALSE(Game->BoardBlock().GameStopped);
}

TEST_F(ComputerGame, BoardClicksAreRefusedWhileComputersPlay) {
    Start(Computer(SCRIPT_A_PATH), Computer(SCRIPT_B_PATH));
    int refused = 0;
    View.OnPump = [&](int pump) {
        if (pump == 5) {
            const int before = Game->HistoryIndex();
            View.Messages.clear();
            Game->FormClick(125, 125);
            refused += Game->HistoryIndex() == before && View.Messages.empty();
        }
        return false;
    };
    Game->N4Click();
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(CountOf(Log(), "ScriptA MISMATCH") + CountOf(Log(), "ScriptB MISMATCH"), 0);
}

}  // namespace
