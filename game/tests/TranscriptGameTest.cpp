// Games on the clipboard: transcripts read into games, the faults named for
// a person, and the controller's copy and paste.

#include "game/Transcript.h"
#include "game/TranscriptGame.h"
#include "game/tests/GameFixture.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Replays the saved game's history bytes into a value-initialised PositionHistory: index 0 holds
// the start, and index n the board after move n.
PositionHistory RecordsOf(const SavedGame& game) {
    PositionHistory history{};
    ApplyHistoryHead(game.HistoryBytes, history);
    return history;
}

TEST(TranscriptGame, ATranscriptBecomesTheGameItRecords) {
    // The board after f5 d6 c3 d3 c4, which the first two cases share; they write the same moves
    // with different case and separators.
    const Board tiger = BoardFrom({"........", "........", "...B....", "...BWW..", "..WWW...", "..WB....",
                                   "........", "........"});
    // Transcript digits count rows from the far edge, but move lines show row + 1. For example, c4
    // is row 4 and shows as C:5, and d6 is row 2 and shows as D:3.
    const struct {
        const char* Text;
        int Moves;
        Board Cells;
        CellValue SideToMove;
        const char* LastLine;
    } cases[] = {
        {"f5d6c3d3c4", 5, tiger, Black, "5. Белые ... C:5"},
        {" F5 D6,c3\r\nd3 , C4\n", 5, tiger, Black, "5. Белые ... C:5"},
        // White has no move after the eighth: Black plays the ninth too.
        {"e6f6g6g7c4h6h8f8d6", 9,
         BoardFrom({".....B.W", "......B.", "...BBBBB", "...WW...", "..WWW...", "........", "........",
                    "........"}),
         White, "9. Чёрные .. D:3"},
        // The shortest game: no side has a move after the ninth.
        {"e6d6c7f7e7f6c4d7g7", 9,
         BoardFrom({"........", "..WWWWW.", "...WWW..", "...WW...", "..WWW...", "........", "........",
                    "........"}),
         White, "9. Белые ... G:2"},
    };
    for (const auto& c : cases) {
        SavedGame game;
        std::string error;
        // A failed read ends the whole test here, because every check after it reads the game.
        ASSERT_TRUE(GameFromTranscript(c.Text, game, error)) << c.Text << ": " << error;
        EXPECT_EQ(game.Cells, c.Cells) << c.Text;
        EXPECT_EQ(game.SideToMove, c.SideToMove) << c.Text;
        EXPECT_EQ(game.HistoryIndex, c.Moves) << c.Text;
        // The move list holds a start line, one line per move and a closing line: Moves + 2
        // entries, so the last move's line is at index Moves.
        ASSERT_EQ(game.Lines.size(), size_t(c.Moves) + 2) << c.Text;
        EXPECT_EQ(game.Lines.front(), "Начало игры");
        EXPECT_EQ(game.Lines[size_t(c.Moves)], c.LastLine) << c.Text;
        EXPECT_EQ(game.Lines.back(), "Текущий ход");
        const PositionHistory records = RecordsOf(game);
        EXPECT_EQ(records[0].Cells, StartPosition());
        EXPECT_EQ(records[size_t(c.Moves)].Cells, c.Cells) << c.Text;
        // The game is one a saved game can hold, and its transcript is the text.
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(EncodeSavedGame(game, bytes)) << c.Text;
        std::string text;
        // Writing the records out and reading them back gives one square per move, with no mark
        // for the pass in the third case.
        ASSERT_TRUE(TranscriptOfHistory(records, c.Moves, text, error)) << error;
        std::vector<TSquare> moves;
        std::size_t fault = 0;
        ASSERT_TRUE(ParseTranscript(text, moves, fault));
        EXPECT_EQ(moves.size(), size_t(c.Moves));
    }
    SavedGame game;
    std::string error, text;
    // Upper case, spaces, commas and CRLF are accepted but not kept: the written transcript is
    // lower case with no separators.
    ASSERT_TRUE(GameFromTranscript(" F5 D6,c3\r\nd3 , C4\n", game, error));
    ASSERT_TRUE(TranscriptOfHistory(RecordsOf(game), 5, text, error));
    EXPECT_EQ(text, "f5d6c3d3c4");
}

TEST(TranscriptGame, WhatIsNoGameIsNamedByItsMoveOrPlace) {
    // An unreadable token is quoted with its 1-based character position and cut to twelve
    // characters plus an ellipsis. In "f5, d6, c9 d3" the c of c9 is the ninth character, so the
    // fault is at 9. An illegal square is named with its move number.
    const struct {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"", "В буфере обмена нет партии"},
        {" ,\n\t, ", "В буфере обмена нет партии"},
        {"f5d6xyz", "Не удалось прочитать партию: «xyz» в позиции 5 — это не ход"},
        {"f5, d6, c9 d3", "Не удалось прочитать партию: «c9» в позиции 9 — это не ход"},
        {"f5d6c3d3c4 1:0", "Не удалось прочитать партию: «1:0» в позиции 12 — это не ход"},
        {"f5d", "Не удалось прочитать партию: «d» в позиции 3 — это не ход"},
        {"f5 «ход» d6", "Не удалось прочитать партию: «"
                        "«ход»» в позиции 4 — это не ход"},
        {"ё f5", "Не удалось прочитать партию: «ё» в позиции 1 — это не ход"},
        {"f5 abcdefghijklmnopq", "Не удалось прочитать партию: «abcdefghijkl…» в позиции 4 — это не ход"},
        {"f5d6f5", "Ход 3 (f5) невозможен в этой позиции"},
        {"f5 d6 c3 d3 c4 a1", "Ход 6 (a1) невозможен в этой позиции"},
        {"d6", "Ход 1 (d6) невозможен в этой позиции"},
        {"e6d6c7f7e7f6c4d7g7a1", "Ход 10 (a1) невозможен: игра к этому ходу уже окончена"},
    };
    for (const auto& c : cases) {
        SavedGame game;
        game.HistoryIndex = -7;  // untouched by a failure
        std::string error;
        EXPECT_FALSE(GameFromTranscript(c.Text, game, error)) << c.Text;
        EXPECT_EQ(error, c.Error) << c.Text;
        EXPECT_EQ(game.HistoryIndex, -7) << c.Text;
        // A failed read leaves the move list empty as well, so nothing half-read reaches the game.
        EXPECT_TRUE(game.Lines.empty()) << c.Text;
    }
}

class ClipboardGame : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Two people play, so only the test's own clicks make moves.
        Start(Person, Person);
    }
    void Play(const std::string& transcript) {
        std::vector<TSquare> moves;
        std::size_t fault = 0;
        // The index check after the loop fails if the controller refused any clicked square.
        ASSERT_TRUE(ParseTranscript(transcript, moves, fault));
        for (const TSquare& move : moves)
            Click(move.Row, move.Column);
        ASSERT_EQ(Game->HistoryIndex(), int(moves.size()));
    }
    // The game as the window shows it, with its records up to the last move.
    struct TState {
        Board Cells;
        std::uint8_t SideToMove;
        std::int32_t Index;
        Lines History;
        std::vector<std::pair<Board, int>> Records;
        bool operator==(const TState&) const = default;
    };
    TState State() const {
        TState state{Game->BoardBlock().Cells, Game->BoardBlock().SideToMove, Game->HistoryIndex(),
                     Game->HistoryLines(), {}};
        // HistoryLines has two more entries than there are moves, so this takes records 0 through
        // the last move; with fewer than two lines it takes none.
        for (int record = 0; record <= int(Game->HistoryLines().size()) - 2; ++record)
            state.Records.emplace_back(Game->PositionHistory()[size_t(record)].Cells,
                                       Game->PositionHistory()[size_t(record)].Side);
        return state;
    }
};

TEST_F(ClipboardGame, CopyThenPasteGivesTheGameAsItWasPlayed) {
    // With a pass: the game's own play and its transcript must agree on it.
    Play("e6f6g6g7c4h6h8f8d6");
    const std::optional<std::string> text = Game->CopyGameClick();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "e6f6g6g7c4h6h8f8d6");
    const TState played = State();

    View.Messages.clear();
    // A new game comes first, so the paste must rebuild everything from index 0.
    Game->N4Click();  // Yes
    ASSERT_EQ(Game->HistoryIndex(), 0);
    Game->PasteGameClick(*text);
    EXPECT_EQ(View.Messages.size(), 1u);  // the new game's question only
    EXPECT_TRUE(State() == played);
    // The third case's final board has 7 Black and 6 White discs.
    EXPECT_EQ(View.WhiteScore, "Белые: 6");
    EXPECT_EQ(View.BlackScore, "Чёрные: 7");
    EXPECT_FALSE(Game->BoardBlock().GameStopped);

    // Row 1 is digit 8 − 1 = 7, hence c7; play goes on from the pasted game as its tenth move.
    Click(1, 2);  // c7: White plays on
    EXPECT_EQ(Game->HistoryIndex(), 10);
    EXPECT_EQ(Game->CopyGameClick(), "e6f6g6g7c4h6h8f8d6c7");
    Game->SB1Click();  // an earlier position shown: still the whole game
    Game->SB1Click();
    EXPECT_EQ(Game->CopyGameClick(), "e6f6g6g7c4h6h8f8d6c7");
}

TEST_F(ClipboardGame, AFailedPasteLeavesTheGameAndSaysWhy) {
    Play("f5d6");
    const TState before = State();
    // The three pastes are an illegal third move, an empty clipboard and an unreadable x at
    // character 7; each shows one error and none changes the game.
    Game->PasteGameClick("f5d6f5");
    Game->PasteGameClick("");
    Game->PasteGameClick("f5 d6 x");
    ASSERT_EQ(View.Messages.size(), 3u);
    EXPECT_EQ(View.Messages[0].Text, "Ход 3 (f5) невозможен в этой позиции");
    EXPECT_EQ(View.Messages[0].Icon, MessageIcon::Error);
    EXPECT_EQ(View.Messages[1].Text, "В буфере обмена нет партии");
    EXPECT_EQ(View.Messages[2].Text, "Не удалось прочитать партию: «x» в позиции 7 — это не ход");
    EXPECT_TRUE(State() == before);
}

TEST_F(ClipboardGame, ACopyNeedsAGameFromTheStart) {
    // With no moves, the copy gives an empty optional and the first error message.
    EXPECT_FALSE(Game->CopyGameClick());
    Play("f5d6c3");
    PositionHistory& records = TControllerTestAccess::Positions(*Game);
    const PositionRecord second = records[2];
    // Record 2 no longer follows from record 1 by move 2, so the copy fails and names move 2.
    records[2].Cells[CellIndex(0, 0)] = White;  // no move leads there
    EXPECT_FALSE(Game->CopyGameClick());
    records[2] = second;
    ASSERT_EQ(Game->CopyGameClick(), "f5d6c3");
    records[0].Cells[CellIndex(0, 0)] = Black;  // a loaded game may start elsewhere
    EXPECT_FALSE(Game->CopyGameClick());
    Lines texts;
    // Every refused copy showed one error, in the order the checks ran.
    for (const ShownMessage& message : View.Messages) {
        texts.push_back(message.Text);
        EXPECT_EQ(message.Icon, MessageIcon::Error);
    }
    EXPECT_EQ(texts, (Lines{"В партии ещё нет ходов", "Эту партию нельзя записать ходами: ход 2 не следует из позиции перед ним",
                            "Эту партию нельзя записать ходами: она начата не с начальной позиции"}));
}

TEST_F(ClipboardGame, APastedGameRestartsAComputerPlayerAsALoadedOneDoes) {
    Start(Person, Computer(SCRIPT_B_PATH));
    ClearLog();
    Game->PasteGameClick("d3");  // Black to move
    // Pasting reloads the computer player as loading does: EndGame first, then InitBoard and
    // StartGame.
    EXPECT_EQ(Log(), (Lines{"ScriptB EndGame", "ScriptB InitBoard 0", "ScriptB StartGame 0"}));
    Game->MakeMove(-1, -1);
    // The script answers 3 2, which becomes move 2 of the pasted game.
    EXPECT_EQ(Log().back(), "ScriptB ComputerMove 3 2");
    EXPECT_EQ(Game->HistoryIndex(), 2);
}

}  // namespace
