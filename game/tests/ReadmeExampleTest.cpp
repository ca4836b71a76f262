// The example plug-in of readme.txt, built from the guide's text: it
// describes itself and plays whole games through the game core, on either
// side and against itself, with legal moves only.

#include "game/Rules.h"
#include "game/tests/GameFixture.h"
#include "host/LibraryInformation.h"
#include "platform/SharedLibrary.h"
#include "plugin/FlipfieldPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

class ReadmeExample : public GameFixture {
protected:
    // Every move of the history, both sides, was legal in the position
    // before it; the last position has no move left for either side.
    void ExpectLegalGame() const {
        ASSERT_TRUE(Game->BoardBlock().GameStopped);
        ASSERT_GT(Game->HistoryIndex(), 0);
        for (int i = 0; i < Game->HistoryIndex(); ++i) {
            const Board& before = Game->PositionHistory()[size_t(i)].Cells;
            const Board& after = Game->PositionHistory()[size_t(i) + 1].Cells;
            int placed = 0;
            for (int row = 0; row < 8; ++row)
                for (int column = 0; column < 8; ++column) {
                    const int cell = CellIndex(row, column);
                    if (before[cell] != Empty || after[cell] == Empty)
                        continue;
                    ++placed;
                    EXPECT_TRUE(IsLegalMove(before, after[cell], row, column)) << "move " << i + 1;
                }
            EXPECT_EQ(placed, 1) << "move " << i + 1;
        }
        const Board& last = Game->BoardBlock().Cells;
        EXPECT_EQ(CountLegalMoves(last, White) + CountLegalMoves(last, Black), 0);
    }
};

TEST_F(ReadmeExample, DescribesItself) {
    TLibraryInformation information;
    ASSERT_EQ(QueryLibraryInformation(README_EXAMPLE_PATH, information), LibraryQuery::Read);
    EXPECT_EQ(information.Level, 1);
    EXPECT_EQ(information.Author, "Greedy");
    EXPECT_EQ(information.Date, "01/09/2025");
    EXPECT_EQ(information.Version, "1.0");
    EXPECT_EQ(information.Build, 1);
}

TEST_F(ReadmeExample, PlaysWholeLegalGamesOnEitherSideAndAgainstItself) {
    // The two players of a game are two library files.
    const std::string copy = Folder + "Greedy copy.so";
    std::filesystem::copy_file(README_EXAMPLE_PATH, copy);
    const struct {
        PlayerSetup WhitePlayer, BlackPlayer;
    } cases[] = {
        {Computer(README_EXAMPLE_PATH), Computer(SCRIPT_B_PATH)},
        {Computer(SCRIPT_A_PATH), Computer(README_EXAMPLE_PATH)},
        {Computer(README_EXAMPLE_PATH), Computer(copy)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.WhitePlayer.Library + " against " + c.BlackPlayer.Library);
        Start(c.WhitePlayer, c.BlackPlayer);
        View.Messages.clear();
        ClearLog();
        Game->N4Click();  // White is a computer: the whole game runs here
        ExpectLegalGame();
        for (const auto& message : View.Messages)
            EXPECT_NE(message.Caption, "Ошибка") << message.Text;
        for (const std::string& line : Log())  // the test players followed every move
            EXPECT_EQ(line.find("MISMATCH"), std::string::npos) << line;
    }
}

// Loaded as the analysis process loads it, with no other call first: one
// report, every legal move once, each scored by the disc difference after
// it (3 for White's four first moves, 0 for Black's three replies).
TEST(ReadmeExampleAnalysis, ReportsEveryLegalMoveOnce) {
    TSharedLibrary library(README_EXAMPLE_PATH);
    const auto analyse = library.Find<AnalysePositionProc>(FLIPFIELD_ANALYSE_POSITION);
    ASSERT_NE(analyse, nullptr);
    Board afterOneMove = StartPosition();
    afterOneMove[CellIndex(2, 4)] = afterOneMove[CellIndex(3, 4)] = White;
    const struct {
        Board Position;
        CellValue ToMove;
        int Score;
    } cases[] = {{StartPosition(), White, 3}, {afterOneMove, Black, 0}};
    for (const auto& c : cases) {
        struct TReports {
            std::vector<std::vector<FlipfieldMoveScore>> List;
            static void FLIPFIELD_CALL Take(void* context, const FlipfieldMoveScore* scores, int32_t count) {
                static_cast<TReports*>(context)->List.emplace_back(scores, scores + std::max(count, 0));
            }
        } reports;
        const Board before = c.Position;
        const int32_t stop = 0;
        analyse(reinterpret_cast<const uint8_t*>(c.Position.data()), c.ToMove, &stop, TReports::Take, &reports);
        EXPECT_EQ(c.Position, before);
        ASSERT_EQ(reports.List.size(), 1u);
        const std::vector<FlipfieldMoveScore>& scores = reports.List[0];
        ASSERT_EQ(int(scores.size()), CountLegalMoves(c.Position, c.ToMove));
        std::vector<int> squares;
        for (const FlipfieldMoveScore& move : scores) {
            EXPECT_TRUE(IsLegalMove(c.Position, c.ToMove, move.row, move.column)) << move.row << "," << move.column;
            squares.push_back(CellIndex(move.row, move.column));
            EXPECT_EQ(move.score, c.Score);
            EXPECT_EQ(move.depth, 1);
            EXPECT_EQ(move.exact, 0);
        }
        std::sort(squares.begin(), squares.end());
        EXPECT_EQ(std::adjacent_find(squares.begin(), squares.end()), squares.end()) << "a move twice";
    }
}

}  // namespace
