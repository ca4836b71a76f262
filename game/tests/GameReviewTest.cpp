// The game's review: the moves taken from the history, the walk over their
// positions with a fake analyser (when a report is enough, the time limits,
// cancel, a failure), the losses, marks and texts, and the controller's
// command with its review dropped when the game changes.

#include "game/GameReview.h"
#include "game/Rules.h"
#include "game/Transcript.h"
#include "game/TranscriptGame.h"
#include "game/tests/GameFixture.h"
#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

namespace {

using namespace std::chrono_literals;
using TClock = TGameReview::TClock;

// What the review asked of its analyser, kept apart from it: the review
// owns the analyser and the controller may destroy it.
struct TReviewLog {
    // Each position and side passed to Analyse, in call order; tests compare its last entry with
    // the position they expect next, and its size counts the positions asked so far.
    std::vector<std::pair<Board, CellValue>> Asked;
    int Stops = 0;
    std::string Library;
    TAnalysisState State;
    // The callback the controller passes to the analysis factory; tests call it, then
    // AnalysisWake, to stand in for the analyser's signal that a report is ready.
    std::function<void()> Wake;
};

// A fake analyser that records every call in a log the test owns, so the log stays readable after
// the review or controller destroys the source.
class TFakeSource final : public TAnalysisSource {
public:
    explicit TFakeSource(TReviewLog& log, std::string library = "/x/Ironwood5.so")
        : Log(log), Library(std::move(library)) {}
    // The state is reset so the scores or failure of the previous position never carry over, and
    // the report gets the id 100 plus the ask count: the first position is 101, the second 102.
    std::uint64_t Analyse(const Board& position, CellValue side) override {
        Log.Asked.emplace_back(position, side);
        Log.State = {};
        Log.State.Position = 100 + Log.Asked.size();
        return Log.State.Position;
    }
    void Stop() override { ++Log.Stops; }
    TAnalysisState State() const override { return Log.State; }
    const std::string& LibraryPath() const override { return Library; }

private:
    TReviewLog& Log;
    std::string Library;
};

// Counts the empty cells of the position before its move, which the endgame test compares with
// ExactEmpties.
int Empties(const TReviewPosition& position) {
    return int(std::count(position.Cells.begin(), position.Cells.end(), Empty));
}

// A whole game: the first legal square in cell order, every move.
std::string WholeGame() {
    // Plays the lowest legal cell in row-major order (row cell / 8, column cell % 8); the loop
    // stops at the first cell found, and the moves are written back out as a transcript.
    TReplay replay;
    std::vector<TSquare> moves;
    while (!replay.Over) {
        TSquare move;
        for (int cell = 0; cell < 64 && move.Row < 0; ++cell)
            if (IsLegalMove(replay.Cells, replay.SideToMove, cell / 8, cell % 8))
                move = {cell / 8, cell % 8};
        moves.push_back(move);
        EXPECT_TRUE(ReplayMove(replay, move));
    }
    return TranscriptOf(moves);
}

// The positions of a game given as a transcript, as the controller takes them.
std::vector<TReviewPosition> PositionsOf(std::string_view transcript) {
    // Goes the controller's way: the transcript becomes a saved game, its history bytes fill a
    // position table, and the review positions are taken up to the game's history index.
    SavedGame game;
    std::string error;
    EXPECT_TRUE(GameFromTranscript(transcript, game, error)) << error;
    PositionHistory history{};
    ApplyHistoryHead(game.HistoryBytes, history);
    return ReviewPositions(history, game.HistoryIndex);
}

// Every legal move of the side, scored score at depth, exact or not; the
// square (row, column) gets played instead, and comes first when higher.
std::vector<TMoveScore> ScoresFor(const TReviewPosition& position, int score, int depth, bool exact,
                                  int playedScore) {
    // The stable sort keeps cell order among equal scores, so the played square comes first only
    // when playedScore is strictly higher; with score 2 and playedScore -6 it goes last, and the
    // best square is another one.
    std::vector<TMoveScore> scores;
    for (int cell = 0; cell < 64; ++cell)
        if (IsLegalMove(position.Cells, position.Mover, cell / 8, cell % 8)) {
            const bool played = cell / 8 == position.Row && cell % 8 == position.Column;
            scores.push_back({cell / 8, cell % 8, played ? playedScore : score, depth, exact});
        }
    std::stable_sort(scores.begin(), scores.end(), [](auto& a, auto& b) { return a.Score > b.Score; });
    return scores;
}

// Three moves give three positions numbered 1 to 3, each holding the board before its move, the
// side to move and the square played.
TEST(ReviewPositions, AreTheMovesOfTheHistoryWithTheirMoversAndPassesLeftOut) {
    const std::vector<TReviewPosition> positions = PositionsOf("f5d6c3");
    ASSERT_EQ(positions.size(), 3u);
    TReplay replay;
    std::vector<TSquare> moves;
    std::size_t fault = 0;
    ASSERT_TRUE(ParseTranscript("f5d6c3", moves, fault));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(positions[i], (TReviewPosition{i + 1, replay.Cells, replay.SideToMove, moves[i].Row,
                                                 moves[i].Column}));
        ASSERT_TRUE(ReplayMove(replay, moves[i]));
    }

    // The same side twice (the other passed): the disc's colour tells the
    // mover. A record that follows from no move is left out, the rest kept.
    PositionHistory history{};
    // A hand-built table in which White moves twice; both records name Black as the side, so only
    // the colour of the new disc can show that White moved the second time.
    history[0] = {StartPosition(), White};
    Board cells = StartPosition();
    ApplyMove(cells, White, moves[0]);
    history[1] = {cells, Black};
    // Finds White's first legal square after White's first move, so that White can play again.
    int again = -1;
    for (int cell = 0; cell < 64 && again < 0; ++cell)
        if (IsLegalMove(cells, White, cell / 8, cell % 8))
            again = cell;
    ApplyMove(cells, White, {again / 8, again % 8});
    history[2] = {cells, Black};
    history[3] = {StartPosition(), Black};  // no move leads there
    // Record 3 cannot follow from record 2 by any move, so only two positions remain; at index 0
    // there is no move and the list is empty.
    const std::vector<TReviewPosition> passed = ReviewPositions(history, 3);
    ASSERT_EQ(passed.size(), 2u);
    EXPECT_EQ(passed[1].Mover, White);
    EXPECT_EQ(passed[1].MoveNumber, 2);
    EXPECT_TRUE(ReviewPositions(history, 0).empty());
}

// The loss is best minus played, never below zero, and each mark starts exactly at its threshold.
// For example, best 64 and played -64 give a loss of 128.
TEST(MoveVerdict, LossAndMarkFollowTheThresholds) {
    const struct {
        int Best, Played;
        int Loss;
        TMoveMark Mark;
    } cases[] = {{4, 4, 0, TMoveMark::None},
                 {4, 6, 0, TMoveMark::None},  // an estimate above the best: no loss
                 {4, 4 - MistakeLoss + 1, MistakeLoss - 1, TMoveMark::None},
                 {4, 4 - MistakeLoss, MistakeLoss, TMoveMark::Mistake},
                 {0, -BlunderLoss + 1, BlunderLoss - 1, TMoveMark::Mistake},
                 {0, -BlunderLoss, BlunderLoss, TMoveMark::Blunder},
                 {64, -64, 128, TMoveMark::Blunder}};
    for (const auto& c : cases) {
        TMoveVerdict verdict;
        verdict.BestScore = c.Best;
        verdict.PlayedScore = c.Played;
        EXPECT_EQ(verdict.Loss(), c.Loss) << c.Best << " " << c.Played;
        EXPECT_EQ(verdict.Mark(), c.Mark) << c.Best << " " << c.Played;
    }
}

TEST(MoveVerdict, TextsNameTheBestSquareAndBothScores) {
    // Best 6 and played -2 give a loss of 8, a mistake; the best square, at row 3 and column 2, is
    // written as C:4. Played -10 is a loss of 16 and a blunder, played 4 a plain loss of 2, and
    // played 6 the best move.
    TMoveVerdict verdict{7, Black, 5, 3, 3, 2, 6, -2, 10, false};
    EXPECT_EQ(verdict.Mark(), TMoveMark::Mistake);
    EXPECT_EQ(VerdictTip(verdict), "Лучше: C:4 (+6), сыграно: \u22122");
    EXPECT_EQ(SpokenVerdict(verdict), ", ошибка: \u22128, лучше C:4");
    verdict.PlayedScore = -10;
    EXPECT_EQ(SpokenVerdict(verdict), ", грубая ошибка: \u221216, лучше C:4");
    verdict.PlayedScore = 4;
    EXPECT_EQ(SpokenVerdict(verdict), ", потеря \u22122, лучше C:4");
    verdict.PlayedScore = 6;
    EXPECT_EQ(VerdictTip(verdict), "Лучший ход (+6)");
    EXPECT_EQ(SpokenVerdict(verdict), ", лучший ход");
}

// White loses 0, 3 and 0, an average of 1.0 with move 3 the worst. Black loses 7, 20 and 6: an
// average of 33 / 3 = 11.0, two mistakes counted apart from the one blunder, and move 4 the worst.
TEST(ReviewSummary, AveragesCountsAndTheWorstMovePerPlayer) {
    const std::vector<TMoveVerdict> verdicts{
        {1, White, 0, 0, 0, 0, 4, 4, 8, false},     // loss 0
        {2, Black, 0, 0, 0, 0, 2, -5, 8, false},    // 7: mistake
        {3, White, 0, 0, 0, 0, 4, 1, 8, false},     // 3
        {4, Black, 0, 0, 0, 0, 10, -10, 8, false},  // 20: blunder
        {5, White, 0, 0, 0, 0, 0, 0, 8, true},      // 0
        {6, Black, 0, 0, 0, 0, 0, -6, 8, true},     // 6: mistake
    };
    const TReviewSummary white = SummaryOf(verdicts, White), black = SummaryOf(verdicts, Black);
    EXPECT_EQ(SummaryText(white, White), "Белые: средняя потеря 1,0; ошибок 0, грубых 0; худший ход 3 (\u22123)");
    EXPECT_EQ(SummaryText(black, Black), "Чёрные: средняя потеря 11,0; ошибок 2, грубых 1; худший ход 4 (\u221220)");
    // With no loss at all the summary names no worst move, and a side with no verdicts is shown as
    // having no moves reviewed.
    EXPECT_EQ(SummaryText(SummaryOf({verdicts[0]}, White), White),
              "Белые: средняя потеря 0,0; ошибок 0, грубых 0");
    EXPECT_EQ(SummaryText(SummaryOf(verdicts, Empty), White), "Белые: ходов не разобрано");
    // Tenths rounded: 2 moves losing 1 in all.
    EXPECT_EQ(SummaryText(SummaryOf({verdicts[0], {3, White, 0, 0, 0, 0, 1, 0, 8, false}}, White), White)
                  .rfind("Белые: средняя потеря 0,5;", 0),
              0u);
}

class GameReviewWalk : public ::testing::Test {
protected:
    // The review asks for its first position as soon as it is built, with Now as the time it
    // started.
    void Begin(std::string_view transcript, TReviewLimits limits = {}) {
        Positions = PositionsOf(transcript);
        Review = std::make_unique<TGameReview>(Positions, std::make_unique<TFakeSource>(Log), limits, Now);
    }
    // A report on the position asked last, read at a wake at Now.
    bool Report(std::vector<TMoveScore> scores, bool finished = false) {
        Log.State.Scores = std::move(scores);
        Log.State.Finished = finished;
        return Review->Update(Now);
    }
    // Relies on the review asking for positions strictly in order, so the ask count points to the
    // position under analysis.
    const TReviewPosition& Asked() const { return Positions.at(Log.Asked.size() - 1); }

    TReviewLog Log;
    std::vector<TReviewPosition> Positions;
    TClock::time_point Now{};
    std::unique_ptr<TGameReview> Review;
};

TEST_F(GameReviewWalk, EachPositionInTurnUntilItsReportIsDeepEnough) {
    Begin("f5d6c3d3c4");
    ASSERT_EQ(Log.Asked.size(), 1u);
    EXPECT_EQ(Log.Asked[0], std::make_pair(Positions[0].Cells, Positions[0].Mover));
    // A report of an older position, or none yet, moves nothing.
    EXPECT_FALSE(Review->Update(Now));
    // Id 7 matches no position that was asked, so its deep report is ignored; the id 101 restored
    // next belongs to the first position.
    Log.State.Position = 7;
    EXPECT_FALSE(Report(ScoresFor(Asked(), 2, 12, false, 2)));
    Log.State.Position = 101;
    // Too shallow for one move: wait.
    std::vector<TMoveScore> scores = ScoresFor(Asked(), 2, 8, false, 0);
    // A single move one ply short of depth 8 holds back the whole report.
    scores.back().Depth = 7;
    EXPECT_FALSE(Report(scores));
    EXPECT_EQ(Review->Reviewed(), 0);
    // Best 2, played -6: the loss is 8 and is marked a mistake, and the review moves on to the
    // second position.
    EXPECT_TRUE(Report(ScoresFor(Asked(), 2, 8, false, -6)));
    ASSERT_EQ(Log.Asked.size(), 2u);
    EXPECT_EQ(Log.Asked[1], std::make_pair(Positions[1].Cells, Positions[1].Mover));
    ASSERT_EQ(Review->Verdicts().size(), 1u);
    const TMoveVerdict& first = Review->Verdicts()[0];
    EXPECT_EQ(first.MoveNumber, 1);
    EXPECT_EQ(first.Mover, Positions[0].Mover);
    EXPECT_EQ(first.BestScore, 2);
    EXPECT_EQ(first.PlayedScore, -6);
    EXPECT_EQ(first.Loss(), 8);
    EXPECT_EQ(first.Mark(), TMoveMark::Mistake);
    EXPECT_NE(std::make_pair(first.BestRow, first.BestColumn), std::make_pair(first.Row, first.Column));
    // Solved scores are enough at any depth; so is a library that finished.
    EXPECT_TRUE(Report(ScoresFor(Asked(), 0, 3, true, 0)));
    EXPECT_TRUE(Report(ScoresFor(Asked(), 0, 2, false, 0), true));
    // Past the time cap the first report is taken, however shallow.
    Now += TReviewLimits{}.TimeCap;
    EXPECT_TRUE(Report(ScoresFor(Asked(), 0, 1, false, 0)));
    EXPECT_TRUE(Review->Running());
    EXPECT_EQ(Review->Reviewed(), 4);
    // Depth 9 is deep enough without the cap, so the fifth and last verdict ends the review.
    EXPECT_TRUE(Report(ScoresFor(Asked(), 0, 9, false, 0)));
    EXPECT_EQ(Review->Status(), TGameReview::TStatus::Done);
    EXPECT_EQ(Review->Verdicts().size(), 5u);
    EXPECT_EQ(Log.Asked.size(), 5u);
    EXPECT_EQ(Review->VerdictOfMove(5), &Review->Verdicts()[4]);
    EXPECT_EQ(Review->VerdictOfMove(6), nullptr);
    EXPECT_GE(Log.Stops, 1);
    // Once the review is done, further reports change nothing.
    EXPECT_FALSE(Report(ScoresFor(Asked(), 0, 9, false, 0)));
}

TEST_F(GameReviewWalk, AnEndgamePositionWaitsForExactScores) {
    // A game near its end: the last positions have few empties.
    const std::string game = WholeGame();
    TReviewLimits limits;
    // Positions with more than 16 empties are accepted at the normal depth; closer to the end only
    // exact scores count.
    limits.ExactEmpties = 16;
    Begin(game, limits);
    while (Review->Running() && Empties(Asked()) > limits.ExactEmpties)
        ASSERT_TRUE(Report(ScoresFor(Asked(), 0, limits.Depth, false, 0)));
    ASSERT_TRUE(Review->Running());
    // Depth 30 without exact scores is refused within ExactEmpties, while exact scores are
    // accepted at any depth, even 1.
    EXPECT_FALSE(Report(ScoresFor(Asked(), 0, 30, false, 0)));
    EXPECT_TRUE(Report(ScoresFor(Asked(), 0, 16, true, 0)));
    while (Review->Running())
        ASSERT_TRUE(Report(ScoresFor(Asked(), 0, 1, true, 0)));
    EXPECT_EQ(Review->Verdicts().size(), Positions.size());
    EXPECT_GT(Positions.size(), 50u);
}

TEST_F(GameReviewWalk, CancelStopsAndKeepsWhatWasFound) {
    Begin("f5d6c3");
    // The first position is accepted and the second asked before the cancel, which stops the
    // analyser once and keeps that one verdict.
    ASSERT_TRUE(Report(ScoresFor(Asked(), 4, 8, false, 4)));
    Review->Cancel();
    EXPECT_EQ(Review->Status(), TGameReview::TStatus::Cancelled);
    EXPECT_EQ(Log.Stops, 1);
    EXPECT_FALSE(Report(ScoresFor(Asked(), 4, 8, false, 4)));
    EXPECT_EQ(Review->Verdicts().size(), 1u);
    EXPECT_EQ(Log.Asked.size(), 2u);
    // The summary reports 1 of 3 moves reviewed; White moved first, so only White has a verdict.
    EXPECT_EQ(ReviewSummaryText(*Review), "Разбор прерван, разобрано ходов: 1 из 3:\n"
                                          "Белые: средняя потеря 0,0; ошибок 0, грубых 0\n"
                                          "Чёрные: ходов не разобрано");
}

TEST_F(GameReviewWalk, AFailureOrNoReportForLongEndsItNamingTheLibrary) {
    Begin("f5d6c3");
    TCallFailure failure;
    failure.Kind = TCallFailure::TKind::Missing;
    failure.Call = TLibraryCall::AnalysePosition;
    // A failure in the state ends the review at the next Update, and its text names the source's
    // library path.
    Log.State.Failure = failure;
    EXPECT_TRUE(Review->Update(Now));
    EXPECT_EQ(Review->Status(), TGameReview::TStatus::Failed);
    EXPECT_EQ(Review->FailureText(), LibraryFailureMessage("/x/Ironwood5.so", failure));
    EXPECT_NE(Review->FailureText().find("Ironwood5.so"), std::string::npos);

    TReviewLog hung;
    // A source that never reports: the review fails exactly at NoReportLimit after it started, not
    // 1 ms earlier, stops the analyser once and names only the file, with the limit in seconds.
    TGameReview silent(Positions, std::make_unique<TFakeSource>(hung), {}, Now);
    EXPECT_FALSE(silent.Update(Now + TReviewLimits{}.NoReportLimit - 1ms));
    EXPECT_TRUE(silent.Update(Now + TReviewLimits{}.NoReportLimit));
    EXPECT_EQ(silent.Status(), TGameReview::TStatus::Failed);
    EXPECT_EQ(silent.FailureText(), "Библиотека Ironwood5.so не оценила ходы позиции за 30 с");
    EXPECT_EQ(hung.Stops, 1);
}

// --- The controller's command.

class ControllerReview : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A one-byte file with the library's name and the platform suffix lets the controller find
        // a library to review with.
        std::ofstream(Folder + "Ironwood5" + SharedLibrarySuffix) << "x";
        Game->SetAnalysisFactory([this](const std::string& library, std::function<void()> wake) {
            // A deque keeps earlier logs in place as more analysers are made, so each fake keeps a
            // valid reference to its own log.
            TReviewLog& log = Logs.emplace_back();
            log.Library = library;
            log.Wake = std::move(wake);
            return std::make_unique<TFakeSource>(log, library);
        });
        Start(Person, Person);
    }
    // The review's analyser reports on the position it was asked last.
    void ReportAll(TReviewLog& log, const std::vector<TReviewPosition>& positions, int loss) {
        for (const TReviewPosition& position : positions) {
            ASSERT_EQ(log.Asked.back(), std::make_pair(position.Cells, position.Mover));
            log.State.Scores = ScoresFor(position, 2, 8, false, 2 - loss);
            log.Wake();
            Game->AnalysisWake();
        }
    }

    // The first legal square of the side to move, clicked.
    void PlayAnyMove() {
        for (int cell = 0; cell < 64; ++cell)
            if (Game->IsLegalForSideToMove(cell / 8, cell % 8)) {
                Click(cell / 8, cell % 8);
                return;
            }
        FAIL() << "no legal move";
    }

    std::deque<TReviewLog> Logs;
};

// The live analysis gets the first analyser and the review a second one; the review's reports
// never re-ask the live one, and a clean finish shows no message.
TEST_F(ControllerReview, ReviewsTheGameBesideTheLiveAnalysisAndGoesWhenTheGameChanges) {
    std::string error;
    ASSERT_EQ(Game->LoadTranscript("f5d6c3d3", error), LoadOutcome::Loaded) << error;
    Game->SetAnalysisOn(true);
    ASSERT_EQ(Logs.size(), 1u);
    const std::size_t liveAsked = Logs[0].Asked.size();
    const int changes = View.ReviewChanges;
    Game->ReviewGameClick();
    ASSERT_EQ(Logs.size(), 2u);  // an analyser of its own
    EXPECT_EQ(Logs[1].Library, Folder + "Ironwood5" + SharedLibrarySuffix);
    EXPECT_TRUE(Game->IsReviewing());
    EXPECT_GT(View.ReviewChanges, changes);
    ReportAll(Logs[1], Game->Review()->Positions(), 8);
    EXPECT_EQ(Game->Review()->Status(), TGameReview::TStatus::Done);
    EXPECT_EQ(Game->Review()->Verdicts().size(), 4u);
    EXPECT_TRUE(Game->IsAnalysing());
    EXPECT_EQ(Logs[0].Asked.size(), liveAsked);
    EXPECT_TRUE(View.Messages.empty());

    // Looking at an earlier move keeps it; a new move drops it.
    Game->SB1Click();
    ASSERT_NE(Game->Review(), nullptr);
    Game->SB4Click();
    const std::size_t lines = Game->HistoryLines().size();
    PlayAnyMove();
    ASSERT_EQ(Game->HistoryLines().size(), lines + 1);
    EXPECT_EQ(Game->Review(), nullptr);

    // A running review goes with a new game, its process with it.
    Game->ReviewGameClick();
    ASSERT_TRUE(Game->IsReviewing());
    Game->N4Click();
    EXPECT_EQ(Game->Review(), nullptr);
}

// A cancelled review stays visible with its verdict; a new review starts from the first move with
// a fresh analyser.
TEST_F(ControllerReview, CancelKeepsTheVerdictsAndAFailureEndsItWithABox) {
    std::string error;
    ASSERT_EQ(Game->LoadTranscript("f5d6c3d3", error), LoadOutcome::Loaded) << error;
    Game->ReviewGameClick();
    ASSERT_EQ(Logs.size(), 1u);
    ReportAll(Logs[0], {Game->Review()->Positions()[0]}, 0);
    Game->CancelReview();
    EXPECT_FALSE(Game->IsReviewing());
    ASSERT_NE(Game->Review(), nullptr);
    EXPECT_EQ(Game->Review()->Status(), TGameReview::TStatus::Cancelled);
    EXPECT_EQ(Game->Review()->Verdicts().size(), 1u);

    Game->ReviewGameClick();  // again, from the start
    ASSERT_EQ(Logs.size(), 2u);
    const Board before = Game->Position();
    TCallFailure failure;
    failure.Kind = TCallFailure::TKind::Died;
    failure.Call = TLibraryCall::AnalysePosition;
    // A dying library drops the review and shows one box, while the position and the six history
    // lines (start, four moves, current) stay as they were.
    Logs[1].State.Failure = failure;
    Logs[1].Wake();
    Game->AnalysisWake();
    EXPECT_EQ(Game->Review(), nullptr);
    ASSERT_EQ(View.Messages.size(), 1u);
    EXPECT_EQ(View.Messages[0].Text,
              "Разбор партии прерван. " + LibraryFailureMessage(Folder + "Ironwood5" + SharedLibrarySuffix, failure));
    EXPECT_EQ(Game->Position(), before);
    EXPECT_EQ(Game->HistoryLines().size(), 6u);
}

// Without moves, and then without the library file, the review never starts and the factory is
// never called.
TEST_F(ControllerReview, AGameWithoutMovesOrALibraryIsNotReviewed) {
    Game->ReviewGameClick();
    EXPECT_EQ(Game->Review(), nullptr);
    ASSERT_EQ(View.Messages.size(), 1u);
    EXPECT_EQ(View.Messages[0].Text, "В партии ещё нет ходов");
    PlayAnyMove();
    std::filesystem::remove(Folder + "Ironwood5" + SharedLibrarySuffix);
    Game->ReviewGameClick();
    EXPECT_EQ(Game->Review(), nullptr);
    ASSERT_EQ(View.Messages.size(), 2u);
    EXPECT_EQ(View.Messages[1].Text.rfind("Не найдена библиотека для разбора партии", 0), 0u);
    EXPECT_TRUE(Logs.empty());
}

}  // namespace
