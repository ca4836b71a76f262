// The GRhino libraries as the host binds them. Against a fake engine: the
// position and side sent before genmove, the engine's square mapped back to
// (row, column), and every way the engine can fail. Against the real
// gtp-rhino: a whole game of legal moves through the host's players.
#include "plugin/FlipfieldPlugin.h"

#include "game/Player.h"
#include "game/Rules.h"
#include "host/LibraryInformation.h"
#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

Board BoardFrom(const char* rows) {
    Board board = EmptyBoard();
    for (int cell = 0; cell < 64; ++cell)
        board[std::size_t(cell)] = rows[cell] == 'W' ? White : rows[cell] == 'B' ? Black : Empty;
    return board;
}

std::string ReadAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// One game's worth of calls into a freshly loaded library, its engine the
// fake answering move. Returns the library's answer; log gets what the
// engine was told.
struct TFakeRun {
    int Row = -2, Column = -2;
    std::string Log;
};

TFakeRun RunAgainstFake(const char* module, const std::string& engine, const char* move, const Board& board,
                        CellValue colour) {
    static int runs = 0;
    const std::string log = ::testing::TempDir() + "gtpbridge-" + std::to_string(::getpid()) + "-" +
                            std::to_string(++runs) + ".log";
    std::remove(log.c_str());
    setenv("FLIPFIELD_GTP_RHINO", engine.c_str(), 1);
    setenv("FAKE_GTP_LOG", log.c_str(), 1);
    setenv("FAKE_GTP_MOVE", move, 1);
    TFakeRun run;
    TSharedLibrary library(module);
    EXPECT_TRUE(library.IsLoaded()) << module;
    if (!library.IsLoaded())
        return run;
    library.Find<InitBoardProc>(FLIPFIELD_INIT_BOARD)(colour, reinterpret_cast<const uint8_t*>(board.data()));
    library.Find<StartGameProc>(FLIPFIELD_START_GAME)(colour);
    int32_t row = -2, column = -2;
    library.Find<ComputerMoveProc>(FLIPFIELD_COMPUTER_MOVE)(&row, &column);
    library.Find<EndGameProc>(FLIPFIELD_END_GAME)();
    library.Free();
    unsetenv("FLIPFIELD_GTP_RHINO");
    run.Row = row;
    run.Column = column;
    run.Log = ReadAll(log);
    std::remove(log.c_str());
    return run;
}

// After White's first move (2,4), "e6": Black to move.
const char* const AfterFirstMove = "........"
                                   "........"
                                   "....W..."
                                   "...WW..."
                                   "...BW..."
                                   "........"
                                   "........"
                                   "........";

TEST(GtpBridge, SendsTheHostsBoardAndMapsTheAnswerBack) {
    struct Case {
        const char* Rows;
        CellValue Colour;
        const char* Answer;
        const char* Sent;
        int Row, Column;
    } cases[] = {
        // White is the engine's Black ("X", "b"); the engine sees the
        // standard start position; its letter is the column, its digit
        // 8 - row.
        {"........"
         "........"
         "........"
         "...WB..."
         "...BW..."
         "........"
         "........"
         "........",
         White, "f5",
         "grhino-setup_board ...........................OX......XO........................... b\ngenmove b\n", 3,
         5},
        {AfterFirstMove, Black, "F6",
         "grhino-setup_board ...........................OX......XX.......X................... w\ngenmove w\n", 2,
         5},
    };
    for (const Case& c : cases) {
        const TFakeRun run = RunAgainstFake(GRHINO_MODULE_3, FAKE_GTP_ENGINE, c.Answer, BoardFrom(c.Rows), c.Colour);
        EXPECT_EQ(run.Log, std::string("args -l 3\n") + c.Sent + "quit\n") << c.Answer;
        EXPECT_EQ(run.Row, c.Row) << c.Answer;
        EXPECT_EQ(run.Column, c.Column) << c.Answer;
    }
}

// A failing engine gives no square (the host then stops the game, naming
// the library); the host's process survives an engine that has gone, even
// when it writes to its closed input.
TEST(GtpBridge, AnEngineFailureAnswersNoSquare) {
    const Board board = BoardFrom(AfterFirstMove);
    for (const char* answer : {"PASS", "i9", "f6x", "a1", "error", "die", "exit", "deaf"}) {
        const TFakeRun run = RunAgainstFake(GRHINO_MODULE_3, FAKE_GTP_ENGINE, answer, board, Black);
        EXPECT_EQ(run.Row, -1) << answer;
        EXPECT_EQ(run.Column, -1) << answer;
    }
    const TFakeRun missing = RunAgainstFake(GRHINO_MODULE_3, "/nonexistent/gtp-rhino", "f6", board, Black);
    EXPECT_EQ(missing.Row, -1);
    EXPECT_EQ(missing.Column, -1);
}

// With no legal move the answer is none, and the engine is not asked.
TEST(GtpBridge, NoMoveInThePositionIsAnsweredWithoutTheEngine) {
    const Board board = BoardFrom("WWWWWWWW"
                                  "WWWWWWWW"
                                  "WWWWWWWW"
                                  "WWWWWWWW"
                                  "WWWWWWWW"
                                  "WWWWWWWW"
                                  "WWWWWWW."
                                  "WWWWWWW.");
    const TFakeRun run = RunAgainstFake(GRHINO_MODULE_3, FAKE_GTP_ENGINE, "h8", board, Black);
    EXPECT_EQ(run.Row, -1);
    EXPECT_EQ(run.Column, -1);
    EXPECT_EQ(run.Log.find("genmove"), std::string::npos) << run.Log;
}

TEST(GtpBridge, DescribesItselfByLevel) {
    TLibraryInformation information;
    ASSERT_EQ(QueryLibraryInformation(GRHINO_MODULE_3, information), LibraryQuery::Read);
    EXPECT_EQ(information.Author, "GRhino 3 (GTP)");
    EXPECT_EQ(information.Level, 6);
}

struct TQuietObserver : TMoveObserver {
    void DrawDisc(int, int) override {}
    void MovePause() override {}
};

// gtp-rhino -l 1 on both sides, each in a helper process as the program
// runs it: every answer legal on the host's board, to the game's end.
TEST(GtpBridge, PlaysAWholeGameAgainstTheRealEngine) {
    if (::access("/usr/games/gtp-rhino", X_OK) != 0)
        GTEST_SKIP() << "gtp-rhino is not installed";
    unsetenv("FLIPFIELD_GTP_RHINO");
    TQuietObserver observer;
    Board board = StartPosition();
    TComp white(White, GRHINO_MODULE_1, &board, White);
    TComp black(Black, GRHINO_MODULE_1, &board, White);
    ASSERT_TRUE(white.IsBound() && black.IsBound());
    TPlayer::Pair(white, black);
    CellValue side = White;
    int moves = 0;
    for (;;) {
        if (CountLegalMoves(board, side) == 0) {
            side = OpponentOf(side);
            if (CountLegalMoves(board, side) == 0)
                break;
        }
        TComp& mover = side == White ? white : black;
        int32_t row = -1, column = -1;
        ASSERT_TRUE(mover.ComputerMove(row, column));
        ASSERT_TRUE(IsLegalMove(board, side, row, column)) << "move " << moves << ": " << row << "," << column;
        PlayMove(mover, row, column, observer);
        side = OpponentOf(side);
        ++moves;
    }
    EXPECT_GE(moves, 9);
}

}  // namespace
