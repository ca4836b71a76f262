// The five built libraries as the game program binds them: the exports and
// the self-description of each level, whole games of legal moves through the
// host's players and rules, and a board changed behind the player's back.
#include "game/Player.h"
#include "game/Rules.h"
#include "host/LibraryInformation.h"
#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const char* const Modules[] = {IRONWOOD_MODULE_1, IRONWOOD_MODULE_2, IRONWOOD_MODULE_3, IRONWOOD_MODULE_4,
                               IRONWOOD_MODULE_5};

const char* ModuleOf(int level) { return Modules[level - 1]; }

// The timed levels think for a hundredth of their time here, with small
// tables (quick to take under the sanitizers). Set before any library is
// loaded, since each reads them once when loaded.
void ShortenThinking() {
    setenv("IRONWOOD_TIME_SCALE", "0.01", 1);
    setenv("IRONWOOD_HASH_MB", "2", 1);
}

struct TQuietObserver : TMoveObserver {
    void DrawDisc(int, int) override {}
    void MovePause() override {}
};

Board BoardFrom(const char* rows) {
    Board board = EmptyBoard();
    for (int cell = 0; cell < 64; ++cell)
        board[std::size_t(cell)] = rows[cell] == 'W' ? White : rows[cell] == 'B' ? Black : Empty;
    return board;
}

TEST(IronwoodExports, EachLibraryExportsTheSevenAndNamesItsLevel) {
    for (int level = 1; level <= 5; ++level) {
        TSharedLibrary library(ModuleOf(level));
        ASSERT_TRUE(library.IsLoaded()) << ModuleOf(level);
        for (const char* name : {FLIPFIELD_GET_LIBRARY_INFORMATION, FLIPFIELD_INIT_BOARD, FLIPFIELD_START_GAME,
                                 FLIPFIELD_COMPUTER_MOVE, FLIPFIELD_OPPONENT_MOVE, FLIPFIELD_END_GAME,
                                 FLIPFIELD_ANALYSE_POSITION})
            EXPECT_NE(library.FindExport(name), nullptr) << name;
        EXPECT_EQ(library.FindExport("_ZN8ironwood10LegalMovesEmm"), nullptr);
        EXPECT_EQ(library.FindExport("_ZN8ironwood9TIronwood7EndGameEv"), nullptr);
        library.Free();

        // As the players dialog reads it, converted from Windows-1251.
        TLibraryInformation information;
        ASSERT_EQ(QueryLibraryInformation(ModuleOf(level), information), LibraryQuery::Read);
        EXPECT_EQ(information.Author, "Ironwood, уровень " + std::to_string(level));
        EXPECT_EQ(information.Level, 2 * level);
        EXPECT_EQ(information.Date, "17/12/2026");
        EXPECT_EQ(information.Version, "2.0");
        EXPECT_EQ(information.Build, 2);
    }
}

// Every level plays White once and Black once, to the end of the game; each
// answer must be legal on the host's board, which the call leaves untouched.
TEST(IronwoodExports, EveryLevelPlaysWholeGamesOfLegalMovesThroughTheHost) {
    ShortenThinking();
    TQuietObserver observer;
    for (const auto& [whiteLevel, blackLevel] : {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}}) {
        Board board = StartPosition();
        TComp white(White, ModuleOf(whiteLevel), &board, White);
        TComp black(Black, ModuleOf(blackLevel), &board, White);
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
            const Board before = board;
            int32_t row = -1, column = -1;
            ASSERT_TRUE(mover.ComputerMove(row, column));
            ASSERT_EQ(board, before);
            ASSERT_TRUE(IsLegalMove(board, side, row, column))
                << "level " << (side == White ? whiteLevel : blackLevel) << " at move " << moves << ": " << row
                << "," << column;
            PlayMove(mover, row, column, observer);
            side = OpponentOf(side);
            ++moves;
        }
        unsigned whiteDiscs, blackDiscs;
        CountDiscs(board, whiteDiscs, blackDiscs);
        EXPECT_GE(moves, 9) << whiteLevel << " against " << blackLevel;
        EXPECT_GT(whiteDiscs + blackDiscs, 12u);
    }
}

// A loaded game changes the host's board with no call: the next move is
// chosen in the position on the board, whatever the player saw before;
// with no move there it answers none.
TEST(IronwoodExports, APositionChangedBehindItsBackIsPlayedFromTheBoard) {
    ShortenThinking();
    struct Case {
        const char* Rows;
        bool HasMove;
    } cases[] = {
        // Black to move in the middle of a game.
        {"..WWWW.."
         "..BWWB.."
         ".BBBWWW."
         "..BWBW.."
         "..BBWW.."
         "...BW..."
         "........"
         "........",
         true},
        // Black has no move at all.
        {"W.B....."
         "........"
         "........"
         "........"
         "........"
         "........"
         "........"
         "........",
         false},
        // An endgame within the solver's reach.
        {"WWWWWWWW"
         "WBBBBBBW"
         "WBWWWWBW"
         "WBWBBWBW"
         "WBW.BWBW"
         "WBWWW..."
         "WBBBB..."
         "WWWW...B",
         true},
    };
    for (int level : {1, 5}) {
        Board board = StartPosition();
        TComp black(Black, ModuleOf(level), &board, White);
        ASSERT_TRUE(black.IsBound());
        // The game begins: White's move is reported, then the board is
        // replaced as a loaded game replaces it.
        ASSERT_TRUE(black.OpponentMove(5, 4));
        board[CellIndex(5, 4)] = board[CellIndex(4, 4)] = White;
        for (const Case& c : cases) {
            board = BoardFrom(c.Rows);
            const Board before = board;
            int32_t row = -1, column = -1;
            ASSERT_TRUE(black.ComputerMove(row, column));
            EXPECT_EQ(board, before);
            if (c.HasMove)
                EXPECT_TRUE(IsLegalMove(board, Black, row, column)) << level << ": " << row << "," << column;
            else
                EXPECT_EQ(std::pair(row, column), std::pair(-1, -1)) << level;
        }
    }
}

}  // namespace
