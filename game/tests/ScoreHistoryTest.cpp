// The values of the history's positions: the store's recording rule, the
// first player's side, cutting and clearing, the texts; and the controller
// filling it from the live analysis and keeping it in step with the history.

#include "game/History.h"
#include "game/tests/GameFixture.h"
#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(ScoreHistory, KeepsTheBetterInformation) {
    const TPositionScore estimate10{4, 10, false}, estimate12{-2, 12, false}, exact{6, 14, true};
    const struct {
        TPositionScore Held, Offered, Kept;
        bool Changed;
    } cases[] = {
        {estimate10, estimate12, estimate12, true},   // deeper beats shallower
        {estimate12, estimate10, estimate12, false},  // and is not undone by it
        {estimate10, {1, 10, false}, {1, 10, false}, true},  // the same depth: the later
        {estimate12, exact, exact, true},             // exact beats an estimate
        {exact, {2, 40, false}, exact, false},        // however deep
        {exact, {4, 3, true}, {4, 3, true}, true},    // of two exact ones, the later
        {exact, exact, exact, false},
    };
    for (const auto& c : cases) {
        TScoreHistory scores;
        ASSERT_TRUE(scores.Record(3, c.Held));
        EXPECT_EQ(scores.Record(3, c.Offered), c.Changed) << c.Offered.Score;
        ASSERT_NE(scores.At(3), nullptr);
        EXPECT_EQ(*scores.At(3), c.Kept) << c.Offered.Score;
        EXPECT_EQ(scores.At(2), nullptr);
    }
    TScoreHistory scores;
    EXPECT_FALSE(scores.Record(-1, exact));
    EXPECT_FALSE(scores.Record(PositionHistorySize, exact));
    EXPECT_EQ(scores.Size(), 0);
}

TEST(ScoreHistory, CutKeepsTheEarlierPositionsOnly) {
    TScoreHistory scores;
    for (const int index : {0, 2, 5})
        scores.Record(index, {index, 8, false});
    EXPECT_FALSE(scores.Cut(6));
    EXPECT_TRUE(scores.Cut(3));
    EXPECT_EQ(scores.At(5), nullptr);
    ASSERT_NE(scores.At(2), nullptr);
    EXPECT_EQ(scores.At(2)->Score, 2);
    EXPECT_EQ(scores.Size(), 3);
    // The empty place before the cut is not kept either.
    EXPECT_TRUE(scores.Cut(2));
    EXPECT_EQ(scores.Size(), 1);
    EXPECT_FALSE(scores.Cut(1));
    EXPECT_TRUE(scores.Clear());
    EXPECT_EQ(scores.At(0), nullptr);
    EXPECT_FALSE(scores.Clear());
}

TEST(ScoreHistory, ReportsAndResultsFromTheFirstPlayersSide) {
    const std::vector<TMoveScore> estimated{{2, 3, -1, 9, true}, {5, 3, 4, 9, false}, {4, 2, 4, 9, true}};
    const std::vector<TMoveScore> solved{{2, 3, -6, 20, true}, {5, 3, -2, 20, true}};
    const struct {
        std::vector<TMoveScore> Report;
        CellValue Mover;
        TPositionScore Expected;
    } cases[] = {
        {estimated, White, {4, 9, false}},  // exact only when every move is
        {estimated, Black, {-4, 9, false}},
        {solved, White, {-2, 20, true}},    // the best, not the first listed
        {solved, Black, {2, 20, true}},
    };
    for (const auto& c : cases) {
        const std::optional<TPositionScore> score = PositionScoreOfReport(c.Report, c.Mover);
        ASSERT_TRUE(score.has_value());
        EXPECT_EQ(*score, c.Expected) << c.Expected.Score;
    }
    EXPECT_FALSE(PositionScoreOfReport({}, White).has_value());
    static_assert(FirstPlayer == White && FirstPlayerScore(5, Black) == -5 && FirstPlayerScore(5, White) == 5);

    // The empty squares go to the winner.
    Board board = EmptyBoard();
    for (int i = 0; i < 40; ++i)
        board[std::size_t(i)] = i < 25 ? Black : White;
    EXPECT_EQ(FinalPositionScore(board), (TPositionScore{-10 - 24, 0, true}));
    board.fill(White);
    board[0] = Black;
    EXPECT_EQ(FinalPositionScore(board), (TPositionScore{62, 0, true}));
    for (int i = 0; i < 32; ++i)
        board[std::size_t(i)] = Black;
    board[63] = Empty;
    EXPECT_EQ(FinalPositionScore(board), (TPositionScore{-2, 0, true}));
}

TEST(ScoreHistory, SpokenTexts) {
    const TPositionScore whiteAhead{4, 14, false}, blackAhead{-12, 0, true}, level{0, 7, false};
    EXPECT_EQ(SpokenPositionScore(12, &whiteAhead), "Ход 12: +4 в пользу белых, глубина 14");
    EXPECT_EQ(SpokenPositionScore(60, &blackAhead), "Ход 60: +12 в пользу чёрных, точно");
    EXPECT_EQ(SpokenPositionScore(0, &level), "Начало игры: 0, равная позиция, глубина 7");
    EXPECT_EQ(SpokenPositionScore(3, nullptr), "Ход 3: оценки нет");
}

// An analyser whose reports the test writes.
struct TReportLog {
    std::vector<std::pair<Board, CellValue>> Asked;
    TAnalysisState State;
};

class TFakeAnalyser final : public TAnalysisSource {
public:
    explicit TFakeAnalyser(TReportLog& log) : Log(log) {}
    std::uint64_t Analyse(const Board& position, CellValue sideToMove) override {
        Log.Asked.emplace_back(position, sideToMove);
        Log.State = {};
        Log.State.Position = Log.Asked.size();
        return Log.State.Position;
    }
    void Stop() override {}
    TAnalysisState State() const override { return Log.State; }
    const std::string& LibraryPath() const override { return Library; }

private:
    TReportLog& Log;
    std::string Library = "fake";
};

class PositionScores : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        std::ofstream(Folder + "Ironwood1" + SharedLibrarySuffix) << "x";
        Game->SetAnalysisFactory([this](const std::string&, std::function<void()>) {
            return std::make_unique<TFakeAnalyser>(Log);
        });
        Start(Person, Person);
    }
    // The analyser reports on the position asked for last, or on number.
    void Report(std::vector<TMoveScore> scores, std::uint64_t number = 0) {
        Log.State.Position = number != 0 ? number : Log.Asked.size();
        Log.State.Scores = std::move(scores);
        Game->AnalysisWake();
    }
    std::optional<TPositionScore> At(int index) const {
        const TPositionScore* score = Game->PositionScores().At(index);
        return score ? std::optional(*score) : std::nullopt;
    }

    TReportLog Log;
};

TEST_F(PositionScores, TheAnalysisOfTheShownPositionFillsItsPlace) {
    Game->SetAnalysisOn(true);
    Report({{5, 3, 2, 6, false}, {2, 4, 2, 6, false}});
    EXPECT_EQ(At(0), (TPositionScore{2, 6, false}));
    Click(5, 3);  // Black moves in position 1: its score turns
    Report({{5, 2, 3, 5, false}});
    EXPECT_EQ(At(1), (TPositionScore{-3, 5, false}));
    Report({{5, 2, 1, 4, false}});  // shallower than what is there
    EXPECT_EQ(At(1), (TPositionScore{-3, 5, false}));
    Report({{5, 2, 9, 9, false}}, 1);  // of the start: dropped
    EXPECT_EQ(At(0), (TPositionScore{2, 6, false}));
    Click(5, 2);
    Game->SB1Click();  // back to position 1, a pick in the move list
    Report({{5, 2, 1, 7, false}});
    EXPECT_EQ(At(1), (TPositionScore{-1, 7, false}));
    EXPECT_EQ(At(2), std::nullopt);

    // "Лучший ход" records too.
    Game->SetAnalysisOn(false);
    Game->SB2Click();
    Game->BestMoveClick();
    Report({{4, 2, 5, 3, true}, {2, 2, -5, 3, true}});
    EXPECT_EQ(At(2), (TPositionScore{5, 3, true}));
}

TEST_F(PositionScores, APassedPositionIsValuedWithTheOtherSideToMove) {
    // Position 1: Black to move has no square; White has (0, 2).
    const Board passed = BoardFrom({"WB......", "........", "WB......", "........", "........", "........",
                                    "........", "........"});
    TControllerTestAccess::Positions(*Game)[1] = {passed, Black};
    TControllerTestAccess::Lines(*Game) = {HistoryStartLine, "1. Белые ... A:1", HistoryCurrentLine};
    SetPosition(passed, Black);
    TControllerTestAccess::HistoryIndex(*Game) = 1;
    Game->SetAnalysisOn(true);
    ASSERT_EQ(Log.Asked.back(), std::make_pair(passed, White));
    Report({{0, 2, 6, 2, true}});
    EXPECT_EQ(At(1), (TPositionScore{6, 2, true}));
}

TEST_F(PositionScores, TheStoreFollowsTheHistory) {
    Click(5, 3);
    Click(5, 2);
    Click(4, 2);
    ASSERT_EQ(Game->PositionCount(), 4);
    for (int index = 0; index < 4; ++index)
        Game->RecordPositionScore(index, 10 * index, 8, false);
    Game->RecordPositionScore(4, 1, 8, false);  // past the history: ignored
    Game->RecordPositionScore(-1, 1, 8, false);
    Game->RecordPositionScore(1, -99, 9, false);  // out of range: clamped
    EXPECT_EQ(Game->PositionScores().Size(), 4);
    EXPECT_EQ(At(1), (TPositionScore{-64, 9, false}));

    // A move made from an earlier position cuts the later ones away.
    Game->SB1Click();
    Game->SB1Click();
    Click(3, 2);  // on an earlier position: continue from it? Yes
    EXPECT_EQ(Game->PositionCount(), 2);
    EXPECT_EQ(Game->PositionScores().Size(), 2);
    Click(3, 2);
    EXPECT_EQ(Game->PositionCount(), 3);
    EXPECT_EQ(At(2), std::nullopt);
    EXPECT_EQ(At(1), (TPositionScore{-64, 9, false}));

    // A paste replaces the history, a new game starts one.
    std::string text, error;
    ASSERT_TRUE(Game->TranscriptOfGame(text, error)) << error;
    Game->PasteGameClick(text);
    ASSERT_EQ(Game->PositionCount(), 3);
    EXPECT_EQ(Game->PositionScores().Size(), 0);
    Game->RecordPositionScore(2, 3, 8, false);
    Game->N4Click();
    EXPECT_EQ(Game->PositionScores().Size(), 0);
}

TEST_F(PositionScores, AFinishedGamesLastPositionHoldsItsResult) {
    // White's last disc fills the board but for two squares nobody can take.
    const Board full = BoardFrom({"WBBBBBWW", "WWBBBBWW", "BWWBBBWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW",
                                  "WWWWWWWW", "WWWWWW.."});
    ASSERT_EQ(CountLegalMoves(full, White) + CountLegalMoves(full, Black), 0);
    TControllerTestAccess::Block(*Game).Cells = full;
    Game->AddHistoryLine(7, 5);
    EXPECT_EQ(At(1), (TPositionScore{49 - 13 + 2, 0, true}));
    // An analysis of another kind does not replace the result.
    Game->RecordPositionScore(1, 5, 60, false);
    EXPECT_EQ(At(1), (TPositionScore{38, 0, true}));
}

}  // namespace
