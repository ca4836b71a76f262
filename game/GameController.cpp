#include "game/GameController.h"

#include "game/History.h"
#include "game/platform/DataFolder.h"
#include "game/platform/ProgramFolder.h"

#include <utility>

TGameController::TGameController(TGameView& view, std::string programFolder)
    : ProgramFolder(std::move(programFolder)), DataFolder(ChooseDataFolder(ProgramFolder)), View(view) {
    BoardBlock.Cells = EmptyBoard();
    BoardBlock.HintOverlay = EmptyBoard();
    BoardBlock.BoardBackup = EmptyBoard();
    for (PositionRecord& record : PositionHistory)
        record = {EmptyBoard(), White};
    SetInitialPosition();
    HistoryLines = {HistoryStartLine, HistoryCurrentLine};
}

TGameController::~TGameController() { DeletePlayers(); }

void TGameController::PrepareStartUp() {
    const ::Settings startUp;
    Settings.BoardColour = startUp.BoardColour;
    Settings.MarkupFontColour = startUp.MarkupFontColour;
    Settings.HistoryPanelColour = startUp.HistoryPanelColour;
    Settings.FreeSpaceColour = startUp.FreeSpaceColour;
    Settings.HistoryFontColour = startUp.HistoryFontColour;
    Settings.StatusBarColour = startUp.StatusBarColour;
    BoardBlock.ViewingHistory = 0;
    HoverRow = HoverColumn = -1;
    HistoryIndex = 0;
}

GameOutcome TGameController::StartNewGame(bool startPlay) {
    ResetHistory();
    SetInitialPosition();
    if (!LoadSettings(DataFolder, BoardBlock, Settings, View)) {
        BoardBlock.Player1IsHuman = 1;
        BoardBlock.Player2IsHuman = 0;
        Settings.LibraryPath[1] = DefaultPluginPath(ProgramFolder);
        Settings.MoveDelay = 400;
        SaveSettings(DataFolder, BoardBlock, Settings, View);
    }
    if (!ResetGame())
        return RunBindingFailure();
    // A computer as White waits for "Новая игра" instead of starting by itself.
    if (!Players[0]->IsHuman && !startPlay)
        ReleasePlayers();
    ShowScore();
    if (HintsOn())
        ComputeHints();
    View.DrawBoard();
    if (startPlay)
        MakeMove(-1, -1);
    return GameOutcome::Ready;
}

bool TGameController::ResetGame() {
    ReleasePlayers();
    SetInitialPosition();
    if (!CreatePlayers())
        return false;
    BoardBlock.GameStopped = 0;
    return true;
}

void TGameController::DeletePlayers() {
    ++Counter;  // a running turn loop must not touch these players again
    Players[0].reset();
    Players[1].reset();
}

void TGameController::ReleasePlayers() {
    ClearHints();
    DeletePlayers();
    BoardBlock.GameStopped = 1;
}

void TGameController::SetInitialPosition() {
    PositionHistory[0] = {StartPosition(), White};
    BoardBlock.Cells = StartPosition();
    BoardBlock.SideToMove = White;
}

bool TGameController::CreatePlayers() {
    if (Players[0] || Players[1])
        DeletePlayers();
    const std::uint8_t sideToMove = BoardBlock.SideToMove ? White : Black;
    auto create = [&](CellValue colour, bool human, const std::string& path) -> std::unique_ptr<TPlayer> {
        std::unique_ptr<TPlayer> player;
        if (human)
            player = std::make_unique<TMan>(colour, &BoardBlock.Cells);
        else
            player = std::make_unique<TComp>(colour, path, &BoardBlock.Cells, sideToMove);
        View.ShowPlayerLabel(colour, player->Label);
        return player;
    };
    auto bound = [](const std::unique_ptr<TPlayer>& player) {
        return player->IsHuman || static_cast<const TComp&>(*player).IsBound();
    };
    // White is created and bound before Black exists. What was made is
    // deleted on the way out, so the failure procedure never runs inside the
    // creation and the next players start from a clean state.
    std::unique_ptr<TPlayer> white = create(White, BoardBlock.Player1IsHuman, Settings.LibraryPath[0]);
    if (!bound(white))
        return false;
    std::unique_ptr<TPlayer> black = create(Black, BoardBlock.Player2IsHuman, Settings.LibraryPath[1]);
    if (!bound(black))
        return false;
    white->Opponent = black.get();
    black->Opponent = white.get();
    Players[0] = std::move(white);
    Players[1] = std::move(black);
    return true;
}

GameOutcome TGameController::RunBindingFailure() {
    if (!View.RunPlayerDialog()) {
        View.RequestTerminate();
        return GameOutcome::Ending;
    }
    return StartUp() == GameOutcome::Ending ? GameOutcome::Ending : GameOutcome::Restarted;
}

GameOutcome TGameController::PlayersChanged() {
    ReleasePlayers();
    if (!CreatePlayers())
        return RunBindingFailure();
    if (Players[0]->IsHuman)
        BoardBlock.GameStopped = 0;
    if (HintsOn())
        ComputeHints();
    return GameOutcome::Ready;
}

TPlayer* TGameController::SideToMovePlayer() const {
    return Players[BoardBlock.SideToMove ? 0 : 1].get();
}

bool TGameController::CountDiscs(unsigned& white, unsigned& black) const {
    return ::CountDiscs(BoardBlock.Cells, white, black);
}

void TGameController::ShowScore() {
    unsigned white, black;
    CountDiscs(white, black);
    View.ShowScore("Белые: " + std::to_string(white), "Чёрные: " + std::to_string(black));
}

void TGameController::ComputeHints() {
    const TPlayer* player = SideToMovePlayer();
    if (!player)
        return;
    int rows[64], columns[64];
    const int n = ListLegalMoves(*player, rows, columns, true);
    if (n == 0)
        return;
    ClearHints();
    for (int i = 0; i < n; ++i)
        BoardBlock.HintOverlay[CellIndex(rows[i], columns[i])] = player->Colour;
}

void TGameController::ClearHints() { BoardBlock.HintOverlay.fill(Empty); }

void TGameController::RefreshHints() {
    if (HintsOn())
        ComputeHints();
    else
        ClearHints();
}

void TGameController::MovePause() {
    if (const int delay = EffectiveMoveDelay(); delay > 0)
        View.Pause(delay);
}

bool TGameController::SaveSettingsNow() const {
    return SaveSettings(DataFolder, BoardBlock, Settings, View);
}

bool TGameController::ReadSettingsNow() { return LoadSettings(DataFolder, BoardBlock, Settings, View); }

void TGameController::ReadStatisticsNow() { ReadStatistics(DataFolder, Statistics); }

void TGameController::ResetStatisticsNow() { ResetStatistics(DataFolder, Statistics); }
