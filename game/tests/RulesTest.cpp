#include "game/Player.h"
#include "game/Rules.h"
#include "game/tests/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Square = std::pair<int, int>;

// Records the move display: "D r c" per drawn square, "P" for the pause.
struct TRecorder : TMoveObserver {
    std::vector<std::string> Events;
    void DrawDisc(int row, int column) override {
        Events.push_back("D " + std::to_string(row) + " " + std::to_string(column));
    }
    void MovePause() override { Events.push_back("P"); }
};

// Two people on one board.
struct People {
    explicit People(const Board& start) : Cells(start) {
        TPlayer::Pair(WhitePlayer, BlackPlayer);
    }
    Board Cells;
    TMan WhitePlayer{White, &Cells};
    TMan BlackPlayer{Black, &Cells};
};

std::vector<Square> Legal(const TPlayer& player) {
    int rows[64], columns[64];
    const int n = ListLegalMoves(player, rows, columns, true);
    std::vector<Square> squares;
    for (int i = 0; i < n; ++i)
        squares.push_back({rows[i], columns[i]});
    return squares;
}

TEST(Rules, StartPositionListsLegalSquaresRowFirst) {
    People game(StartPosition());
    EXPECT_EQ(Legal(game.WhitePlayer), (std::vector<Square>{{2, 4}, {3, 5}, {4, 2}, {5, 3}}));
    EXPECT_EQ(Legal(game.BlackPlayer), (std::vector<Square>{{2, 3}, {3, 2}, {4, 5}, {5, 4}}));
    EXPECT_EQ(ListLegalMoves(game.WhitePlayer, nullptr, nullptr, false), 4);
}

TEST(Rules, LegalityCases) {
    // White to move. Row 0: a line of Black discs running into the edge.
    // Row 2: a line broken by an empty square. Row 4: a closed line.
    People game(BoardFrom({"..BBBBBB",
                           "........",
                           ".B.W....",
                           "........",
                           ".BBW....",
                           "........",
                           "........",
                           "W......."}));
    struct Case {
        int Row, Column;
        bool Legal;
    } cases[] = {
        {0, 1, false},   // the line runs to the edge without a White disc
        {2, 0, false},   // an empty square breaks the line
        {4, 0, true},    // closed by the White disc at (4, 3)
        {4, 3, false},   // occupied
        {7, 0, false},   // occupied, whatever lies around it
        {-1, 0, false}, {0, -1, false}, {8, 0, false}, {0, 8, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLegalMove(game.WhitePlayer, c.Row, c.Column), c.Legal) << c.Row << "," << c.Column;

    TMan boardless(White, nullptr);
    EXPECT_FALSE(IsLegalMove(boardless, 4, 0));
}

TEST(Rules, PlayMoveFlipsEachLineFromItsFarEndInFlipOrder) {
    // White plays (3, 3). Closed lines: down (+1,0) two discs, up (-1,0) one,
    // right (0,+1) one, and both anti-diagonals, whose order is swapped against
    // the legality test. Left runs into the edge; (+1,+1) is broken.
    People game(BoardFrom({"........",
                           "...W.W..",
                           "...BB...",
                           "BBB.BW..",
                           "..BBB...",
                           ".W.B....",
                           "...W..W.",
                           "........"}));
    TRecorder recorder;
    PlayMove(game.WhitePlayer, 3, 3, recorder);
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"D 3 3", "P", "D 5 3", "D 4 3", "D 2 3", "D 3 4",
                                                         "D 4 2", "D 2 4"}));
    const Board expected = BoardFrom({"........",
                                      "...W.W..",
                                      "...WW...",
                                      "BBBWWW..",
                                      "..WWB...",
                                      ".W.W....",
                                      "...W..W.",
                                      "........"});
    EXPECT_EQ(game.Cells, expected);
}

TEST(Rules, PlayMoveOffTheBoardWritesNothingAndTellsNobody) {
    People game(StartPosition());
    for (Square square : {Square{-1, 3}, Square{8, 3}, Square{3, -1}, Square{3, 8}, Square{-1, -1}}) {
        TRecorder recorder;
        PlayMove(game.WhitePlayer, square.first, square.second, recorder);
        EXPECT_TRUE(recorder.Events.empty());
        EXPECT_EQ(game.Cells, StartPosition());
    }
}

TEST(Rules, PlayMoveOnAnIllegalSquareStillPlacesTheDisc) {
    People game(StartPosition());
    TRecorder recorder;
    PlayMove(game.WhitePlayer, 0, 0, recorder);
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"D 0 0", "P"}));
    EXPECT_EQ(game.Cells[0], White);
}

TEST(Rules, CountDiscs) {
    struct Case {
        int White, Black;
        bool Full;
    } cases[] = {{2, 2, false}, {64, 0, true}, {32, 32, true}, {20, 44, true}, {40, 23, false}, {0, 0, false}};
    for (const Case& c : cases) {
        Board board = EmptyBoard();
        for (int i = 0; i < c.White; ++i)
            board[size_t(i)] = White;
        for (int i = 0; i < c.Black; ++i)
            board[size_t(63 - i)] = Black;
        unsigned white = 99, black = 99;
        EXPECT_EQ(CountDiscs(board, white, black), c.Full);
        EXPECT_EQ(white, unsigned(c.White));
        EXPECT_EQ(black, unsigned(c.Black));
    }
}

}  // namespace
