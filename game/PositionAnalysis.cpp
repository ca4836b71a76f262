// The analysis of the shown position: turned on and off, the one-shot best
// move, following the position, and what the analyser found handed to the
// view.

#include "game/GameController.h"

#include "platform/SharedLibrary.h"
#include "storage/AnalysisSettingsFile.h"
#include "storage/FileBytes.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

bool IsFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(FilePath(path), error);
}

// The strongest Ironwood beside the program: Ironwood5, else 4, ... 1.
std::string StrongestIronwood(const std::string& programFolder) {
    for (int level = 5; level >= 1; --level)
        if (const std::string path = programFolder + "Ironwood" + std::to_string(level) + SharedLibrarySuffix;
            IsFile(path))
            return path;
    return {};
}

}  // namespace

std::string TGameController::AnalysisLibrary() const {
    AnalysisSettings settings;
    if (!LoadAnalysisSettings(FilesFolder, settings)) {
        // A missing or damaged file is written again with the default, an
        // empty path, so that a stronger Ironwood installed later is taken.
        settings = {};
        SaveAnalysisSettings(FilesFolder, settings);
    }
    if (IsFile(settings.LibraryPath))
        return settings.LibraryPath;
    return StrongestIronwood(Folder);
}

std::string TGameController::ChosenAnalysisLibrary() const {
    AnalysisSettings settings;
    return LoadAnalysisSettings(FilesFolder, settings) ? settings.LibraryPath : std::string();
}

bool TGameController::ChooseAnalysisLibrary(const std::string& path) {
    if (!SaveAnalysisSettings(FilesFolder, AnalysisSettings{path}))
        return false;
    if (Analysis == AnalysisMode::Off)
        return true;
    if (!IsAnalysing()) {
        // A best move is the old library's answer: it goes with it.
        Analysis = AnalysisMode::Off;
        EndAnalysis();
        Analyser.reset();
        return true;
    }
    // PrepareAnalyser replaces the analyser of another library, and the
    // position is asked of the new one.
    if (!PrepareAnalyser()) {
        Analysis = AnalysisMode::Off;
        EndAnalysis();
        Analyser.reset();
        View.SetAnalysisChecked(false);
        return true;
    }
    FollowPosition();
    return true;
}

bool TGameController::PrepareAnalyser() {
    if (!AnalysisFactory)
        return false;
    const std::string library = AnalysisLibrary();
    if (library.empty()) {
        View.ShowMessage(std::string("Не найдена библиотека для анализа позиции: рядом с программой нет Ironwood1") +
                             SharedLibrarySuffix + " ... Ironwood5" + SharedLibrarySuffix,
                         "Ошибка", MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    if (!Analyser || Analyser->LibraryPath() != library) {
        Analyser.reset();
        AnalysedNumber = 0;
        TGameView& view = View;
        Analyser = AnalysisFactory(library, [&view] { view.PostAnalysisWake(); });
    }
    return Analyser != nullptr;
}

void TGameController::ShowMarks(TAnalysisMarks marks) {
    if (marks == Marks)
        return;
    Marks = std::move(marks);
    View.ShowAnalysis(Marks);
}

void TGameController::EndAnalysis() {
    if (Analyser)
        Analyser->Stop();
    AnalysedNumber = 0;
    ShowMarks({});
}

void TGameController::SetAnalysisOn(bool on) {
    if (on == IsAnalysing())
        return;
    if (!on) {
        Analysis = AnalysisMode::Off;
        EndAnalysis();
        // The process goes with it; turning analysis on starts a new one.
        Analyser.reset();
        return;
    }
    if (!PrepareAnalyser()) {
        View.SetAnalysisChecked(false);
        return;
    }
    EndAnalysis();  // a best move shown gives way to the scores
    Analysis = AnalysisMode::Continuous;
    FollowPosition();
}

void TGameController::BestMoveClick() {
    if (IsAnalysing() || !PrepareAnalyser())
        return;
    EndAnalysis();
    Analysis = AnalysisMode::BestMoveSearching;
    BestMoveStart = std::chrono::steady_clock::now();
    FollowPosition();
}

void TGameController::FollowPosition() {
    ReviewFollowGame();
    if (Analysis == AnalysisMode::Off || !Analyser)
        return;
    const Board& cells = Position();
    CellValue side = Block.SideToMove ? White : Black;
    // The side that must pass does not move here: the other one does.
    if (CountLegalMoves(cells, side) == 0)
        side = OpponentOf(side);
    const bool over = CountLegalMoves(cells, side) == 0;
    if (AnalysedNumber != 0 && cells == AnalysedCells && side == AnalysedSide)
        return;
    const bool bestMove = Analysis == AnalysisMode::BestMoveSearching || Analysis == AnalysisMode::BestMoveShown;
    if (bestMove && AnalysedNumber != 0) {
        // The best move was that of another position: it goes.
        Analysis = AnalysisMode::Off;
        EndAnalysis();
        return;
    }
    if (over) {
        if (bestMove)
            Analysis = AnalysisMode::Off;
        EndAnalysis();
        return;
    }
    ShowMarks({});
    AnalysedCells = cells;
    AnalysedSide = side;
    AnalysedNumber = Analyser->Analyse(cells, side);
}

void TGameController::AnalysisWake() {
    ReviewWake();  // the review's analyser wakes the window in the same way
    if (!Analyser || Analysis == AnalysisMode::Off)
        return;
    const TAnalysisState state = Analyser->State();
    if (state.Failure) {
        // Analysis turns itself off before the box, inside which no second
        // wake finds an analyser to tell of the same failure again.
        const std::string library = Analyser->LibraryPath();
        Analysis = AnalysisMode::Off;
        Analyser.reset();
        AnalysedNumber = 0;
        ShowMarks({});
        View.SetAnalysisChecked(false);
        View.ShowMessage("Анализ позиции выключен. " + LibraryFailureMessage(library, *state.Failure), "Ошибка",
                         MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    if (AnalysedNumber == 0 || state.Position != AnalysedNumber || state.Scores.empty())
        return;
    RecordAnalysis(state.Scores);
    if (Analysis == AnalysisMode::Continuous) {
        ShowMarks({state.Scores, false});
        return;
    }
    if (Analysis != AnalysisMode::BestMoveSearching)
        return;
    const auto best = std::max_element(state.Scores.begin(), state.Scores.end(),
                                       [](const TMoveScore& a, const TMoveScore& b) { return a.Score < b.Score; });
    ShowMarks({{*best}, true});
    if (state.Finished || best->Exact || best->Depth >= BestMoveDepth ||
        std::chrono::steady_clock::now() - BestMoveStart >= BestMoveTime) {
        Analyser->Stop();
        Analysis = AnalysisMode::BestMoveShown;
    }
}
