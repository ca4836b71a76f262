// The analysis of the shown position with a fake analyser: what is asked
// for as the position changes, what reaches the view, failures, the best
// move; and the texts of the marks.

#include "game/tests/GameFixture.h"
#include "host/LibraryInformation.h"
#include "platform/SharedLibrary.h"
#include "storage/AnalysisSettingsFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

// What the game asked of its analysers, kept apart from them: the game
// destroys an analyser when analysis is turned off.
struct TAnalysisLog {
    std::vector<std::string> Libraries;  // one per analyser made
    std::vector<std::pair<Board, CellValue>> Asked;
    int Stops = 0;
    TAnalysisState State;
    std::function<void()> Wake;
};

class TFakeAnalysisSource final : public TAnalysisSource {
public:
    TFakeAnalysisSource(TAnalysisLog& log, std::string library) : Log(log), Library(std::move(library)) {}
    std::uint64_t Analyse(const Board& position, CellValue sideToMove) override {
        Log.Asked.emplace_back(position, sideToMove);
        Log.State = {};
        Log.State.Position = Log.Asked.size();
        return Log.State.Position;
    }
    void Stop() override { ++Log.Stops; }
    TAnalysisState State() const override { return Log.State; }
    const std::string& LibraryPath() const override { return Library; }

private:
    TAnalysisLog& Log;
    std::string Library;
};

class Analysis : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        for (const char* name : {"Ironwood3", "Ironwood5", "Ironwood1"})
            std::ofstream(Folder + name + SharedLibrarySuffix) << "x";
        Game->SetAnalysisFactory([this](const std::string& library, std::function<void()> wake) {
            Log.Libraries.push_back(library);
            Log.Wake = std::move(wake);
            return std::make_unique<TFakeAnalysisSource>(Log, library);
        });
        Start(Person, Person);
    }
    // The analyser reports for position number: the wake, as the window
    // brings it to its thread.
    void Report(std::uint64_t number, std::vector<TMoveScore> scores, bool finished = false) {
        Log.State.Position = number;
        Log.State.Scores = std::move(scores);
        Log.State.Finished = finished;
        Log.Wake();
        Game->AnalysisWake();
    }
    const std::pair<Board, CellValue>& LastAsked() const { return Log.Asked.back(); }

    TAnalysisLog Log;
};

TEST_F(Analysis, FollowsTheShownPositionWhileOn) {
    Game->SetAnalysisOn(true);
    ASSERT_EQ(Log.Libraries, std::vector<std::string>{Folder + "Ironwood5" + SharedLibrarySuffix});
    // The default is kept as an empty path, so a stronger player installed
    // later is taken.
    AnalysisSettings stored{"x"};
    ASSERT_TRUE(LoadAnalysisSettings(Game->DataFolder(), stored));
    EXPECT_EQ(stored.LibraryPath, "");
    ASSERT_EQ(Log.Asked.size(), 1u);
    EXPECT_EQ(LastAsked(), std::make_pair(StartPosition(), White));

    Click(5, 3);
    ASSERT_EQ(Log.Asked.size(), 2u);
    EXPECT_EQ(LastAsked(), std::make_pair(Game->Position(), Black));
    const Board afterMove = Game->Position();

    Game->N4Click();
    EXPECT_EQ(LastAsked(), std::make_pair(StartPosition(), White));
    Click(5, 3);
    Click(3, 2);
    Game->SB1Click();  // one move back, in the move list
    EXPECT_EQ(LastAsked(), std::make_pair(afterMove, Black));
    ASSERT_EQ(Log.Asked.size(), 6u);
    // A command that leaves the position as it is asks for nothing new.
    Game->RunCommand([] {});
    Game->ShowScore();
    EXPECT_EQ(Log.Asked.size(), 6u);
    EXPECT_EQ(Log.Libraries.size(), 1u);

    Game->SetAnalysisOn(false);
    Game->N4Click();
    EXPECT_EQ(Log.Asked.size(), 6u);
    EXPECT_TRUE(View.Analysis.Empty());
}

TEST_F(Analysis, ShowsTheCurrentPositionsScoresAndDropsOlderOnes) {
    Game->SetAnalysisOn(true);
    Click(5, 3);  // position 2 now
    Report(1, {{2, 4, 3, 5, false}});
    EXPECT_TRUE(View.Analysis.Empty());
    const std::vector<TMoveScore> scores{{5, 4, 4, 14, false}, {3, 2, 4, 14, false}, {5, 2, -2, 13, false}};
    Report(2, scores);
    EXPECT_EQ(View.Analysis, (TAnalysisMarks{scores, false}));
    EXPECT_EQ(DepthText(View.Analysis), "глубина 14");
    Report(1, {{2, 4, 3, 5, false}});
    EXPECT_EQ(View.Analysis.Scores, scores);
    // A new position wipes the marks until its first report.
    Click(5, 4);
    EXPECT_TRUE(View.Analysis.Empty());
}

TEST_F(Analysis, APassOrAFinishedGame) {
    Game->SetAnalysisOn(true);
    // Black to move has no square; White has (0, 2): White is analysed.
    SetPosition(BoardFrom({"WB......", "........", "WB......", "........", "........", "........",
                           "........", "........"}),
                Black);
    Game->FollowPosition();
    EXPECT_EQ(LastAsked().second, White);
    Report(Log.Asked.size(), {{0, 2, 6, 2, true}});
    EXPECT_FALSE(View.Analysis.Empty());
    // Neither side moves: nothing is asked, nothing shown.
    const std::size_t asked = Log.Asked.size();
    SetPosition(BoardFrom({"WW......", "........", "........", "........", "........", "........",
                           "........", "........"}),
                White);
    Game->FollowPosition();
    EXPECT_EQ(Log.Asked.size(), asked);
    EXPECT_TRUE(View.Analysis.Empty());
}

TEST_F(Analysis, AFailureTurnsAnalysisOffWithOneBox) {
    View.AnalysisChecked = true;
    Game->SetAnalysisOn(true);
    TCallFailure failure;
    failure.Kind = TCallFailure::TKind::Threw;
    Log.State.Failure = failure;
    Log.Wake();
    Game->AnalysisWake();
    Game->AnalysisWake();  // a second wake already on its way
    EXPECT_FALSE(Game->IsAnalysing());
    EXPECT_FALSE(View.AnalysisChecked);
    ASSERT_EQ(View.Messages.size(), 1u);
    EXPECT_EQ(View.Messages[0].Text, "Анализ позиции выключен. " +
                                         LibraryFailureMessage(Folder + "Ironwood5" + SharedLibrarySuffix, failure));
    EXPECT_EQ(View.Messages[0].Icon, MessageIcon::Error);
    const std::size_t asked = Log.Asked.size();
    Click(5, 3);
    EXPECT_EQ(Log.Asked.size(), asked);
}

TEST_F(Analysis, BestMoveMarksOneSquareAndStopsWhenDeepEnough) {
    TControllerTestAccess::BestMoveTime(*Game) = std::chrono::hours(1);  // however slow the machine
    Game->BestMoveClick();
    EXPECT_FALSE(Game->IsAnalysing());
    ASSERT_EQ(Log.Asked.size(), 1u);
    const TMoveScore best{3, 2, 4, 6, false};
    Report(1, {{5, 3, 2, 6, false}, best, {2, 4, -1, 6, false}});
    EXPECT_EQ(View.Analysis, (TAnalysisMarks{{best}, true}));
    EXPECT_EQ(Log.Stops, 1);  // the one before it started
    const TMoveScore deeper{5, 3, 0, TGameController::BestMoveDepth, false};
    Report(1, {deeper, {3, 2, -2, 9, false}});
    EXPECT_EQ(View.Analysis, (TAnalysisMarks{{deeper}, true}));
    EXPECT_EQ(Log.Stops, 2);
    Report(1, {{3, 2, 8, 12, false}});  // after the stop: the mark stays
    EXPECT_EQ(View.Analysis, (TAnalysisMarks{{deeper}, true}));
    // The next position has no hint and is not analysed.
    Click(5, 3);
    EXPECT_TRUE(View.Analysis.Empty());
    EXPECT_EQ(Log.Asked.size(), 1u);
}

TEST_F(Analysis, BestMoveStopsAtTheFirstReportOnceItsTimeIsUp) {
    TControllerTestAccess::BestMoveTime(*Game) = std::chrono::milliseconds(0);
    Game->BestMoveClick();
    Report(1, {{5, 3, 2, 1, false}});
    EXPECT_EQ(Log.Stops, 2);
    EXPECT_EQ(View.Analysis, (TAnalysisMarks{{{5, 3, 2, 1, false}}, true}));
}

TEST_F(Analysis, OffMakesNoAnalyser) {
    Click(5, 3);
    Game->N4Click();
    Game->SB1Click();
    Game->AnalysisWake();
    EXPECT_TRUE(Log.Libraries.empty());
    EXPECT_TRUE(View.Analysis.Empty());
}

TEST_F(Analysis, NoLibraryBesideTheProgramIsTold) {
    for (const char* name : {"Ironwood3", "Ironwood5", "Ironwood1"})
        std::filesystem::remove(Folder + name + SharedLibrarySuffix);
    View.AnalysisChecked = true;
    Game->SetAnalysisOn(true);
    EXPECT_FALSE(View.AnalysisChecked);
    EXPECT_TRUE(Log.Libraries.empty());
    ASSERT_EQ(View.Messages.size(), 1u);
    EXPECT_NE(View.Messages[0].Text.find("Не найдена библиотека для анализа позиции"), std::string::npos);
}

TEST_F(Analysis, TheChosenLibraryIsKeptAndARunningAnalysisSwitchesToIt) {
    const std::string weakest = Folder + "Ironwood1" + SharedLibrarySuffix;
    const std::string strongest = Folder + "Ironwood5" + SharedLibrarySuffix;
    ASSERT_TRUE(Game->ChooseAnalysisLibrary(weakest));
    AnalysisSettings stored;
    ASSERT_TRUE(LoadAnalysisSettings(Game->DataFolder(), stored));
    EXPECT_EQ(stored.LibraryPath, weakest);
    EXPECT_EQ(Game->ChosenAnalysisLibrary(), weakest);
    EXPECT_TRUE(Log.Libraries.empty());  // nothing runs while analysis is off

    Game->SetAnalysisOn(true);
    Click(5, 3);
    Report(2, {{5, 4, 4, 14, false}});
    ASSERT_FALSE(View.Analysis.Empty());
    ASSERT_EQ(Log.Libraries, std::vector<std::string>{weakest});
    // Back to the default while on: the same position asked of the new
    // library at once, the old library's scores gone.
    const std::size_t asked = Log.Asked.size();
    ASSERT_TRUE(Game->ChooseAnalysisLibrary(""));
    EXPECT_EQ(Log.Libraries, (std::vector<std::string>{weakest, strongest}));
    ASSERT_EQ(Log.Asked.size(), asked + 1);
    EXPECT_EQ(LastAsked(), std::make_pair(Game->Position(), Black));
    EXPECT_TRUE(View.Analysis.Empty());
    EXPECT_TRUE(Game->IsAnalysing());
    EXPECT_EQ(Game->ChosenAnalysisLibrary(), "");
    // The same library again changes nothing.
    ASSERT_TRUE(Game->ChooseAnalysisLibrary(""));
    EXPECT_EQ(Log.Libraries.size(), 2u);
    EXPECT_EQ(Log.Asked.size(), asked + 1);
}

TEST_F(Analysis, AChosenLibraryThatIsGoneGivesWayToTheDefault) {
    ASSERT_TRUE(Game->ChooseAnalysisLibrary(Folder + "Removed" + SharedLibrarySuffix));
    EXPECT_EQ(Game->AnalysisLibrary(), Folder + "Ironwood5" + SharedLibrarySuffix);
    // A best move shown goes with the library that found it.
    Game->BestMoveClick();
    Report(1, {{5, 3, 2, TGameController::BestMoveDepth, false}});
    ASSERT_FALSE(View.Analysis.Empty());
    ASSERT_TRUE(Game->ChooseAnalysisLibrary(Folder + "Ironwood3" + SharedLibrarySuffix));
    EXPECT_TRUE(View.Analysis.Empty());
    EXPECT_FALSE(Game->IsAnalysing());
    EXPECT_EQ(Log.Asked.size(), 1u);
}

// What "Анализатор…" asks a library before it keeps it, in the analyser's words.
TEST(AnalysisLibraryCheck, NamesALibraryThatCannotAnalyse) {
    const auto file = [](const std::string& path) { return std::filesystem::path(path).filename().string(); };
    const std::string treescan = TREESCAN_MODULE_PATH, minimal = MINIMAL_PATH;
    const std::string nothing = std::filesystem::path(MINIMAL_PATH).replace_filename("no-such-library").string();
    const struct Case {
        std::string Path;
        std::string Text;
    } cases[] = {
        {treescan, "Библиотека " + file(treescan) + " не умеет анализировать позицию"},
        {minimal, "Библиотека " + file(minimal) + " не умеет анализировать позицию"},
        {nothing, "Не удалось загрузить библиотеку no-such-library"},
        {FAULTY_PATH, ""},  // it has AnalysePosition
    };
    for (const Case& c : cases)
        EXPECT_EQ(CannotAnalyseMessage(c.Path), c.Text) << c.Path;
}

TEST(AnalysisMarks, Texts) {
    EXPECT_EQ(ScoreText(4), "+4");
    EXPECT_EQ(ScoreText(-2), "\u22122");
    EXPECT_EQ(ScoreText(0), "0");
    const TAnalysisMarks marks{{{5, 3, 4, 12, false}, {3, 2, 4, 12, true}, {2, 4, -64, 12, true}}, false};
    EXPECT_EQ(SpokenScore(marks, 5, 3), "+4, лучший ход");
    EXPECT_EQ(SpokenScore(marks, 3, 2), "+4, точно, лучший ход");
    EXPECT_EQ(SpokenScore(marks, 2, 4), "\u221264, точно");
    EXPECT_EQ(SpokenScore(marks, 0, 0), "");
    EXPECT_EQ(DepthText(marks), "глубина 12");
    EXPECT_EQ(DepthText({{{3, 2, 4, 12, true}}, true}), "точно");
    EXPECT_EQ(DepthText({}), "");
}

}  // namespace
