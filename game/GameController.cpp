#include "game/GameController.h"

#include "game/History.h"
#include "game/platform/ProgramFolder.h"

#include <utility>

TGameController::TGameController(TGameView& view, std::string programFolder)
    : ProgramFolder(std::move(programFolder)), View(view) {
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
    if (!LoadSettings(ProgramFolder, BoardBlock, Settings, View)) {
        BoardBlock.Player1IsHuman = 1;
        BoardBlock.Player2IsHuman = 0;
        Settings.LibraryPath[1] = DefaultPluginPath(ProgramFolder);
        Settings.MoveDelay = 400;
        SaveSettings(ProgramFolder, BoardBlock, Settings, View);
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
            player = std::make_unique<TComp>(colour, path, &BoardBlock.Cells, sideToMove,
                                               static_cast<TCallWaiter*>(this));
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
    // A window closed while a library was binding shows nothing more.
    if (View.IsTerminating())
        return GameOutcome::Ending;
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
    return ::CountDiscs(Position(), white, black);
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
    int n = 0;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            if (IsLegalMove(Position(), player->Colour, row, column)) {
                rows[n] = row;
                columns[n++] = column;
            }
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
    const int delay = EffectiveMoveDelay();
    if (delay <= 0)
        return;
    Pausing = true;
    View.Pause(delay);
    Pausing = false;
    if (!HeldCommands.empty())
        View.ScheduleHeldCommands();
}

void TGameController::CallStarting() {
    BoardBlock.BoardBackup = BoardBlock.Cells;
    ++CallDepth;
}

void TGameController::CallEnded() {
    --CallDepth;
    // Whatever the plug-in wrote to the shared board during its call is undone.
    BoardBlock.Cells = BoardBlock.BoardBackup;
    if (!HeldCommands.empty())
        View.ScheduleHeldCommands();
}

void TGameController::ChangeSettings(const TSettingsChoice& choice) {
    BoardBlock.Player1IsHuman = choice.Player1IsHuman;
    BoardBlock.Player2IsHuman = choice.Player2IsHuman;
    BoardBlock.SaveWindowState = choice.SaveWindowState;
    Settings = choice.Settings;
}

bool TGameController::SaveSettingsNow() const {
    return SaveSettings(ProgramFolder, BoardBlock, Settings, View);
}

bool TGameController::ReadSettingsNow() { return LoadSettings(ProgramFolder, BoardBlock, Settings, View); }

void TGameController::ReadStatisticsNow() { ReadStatistics(ProgramFolder, Statistics); }

void TGameController::ResetStatisticsNow() { ResetStatistics(ProgramFolder, Statistics); }
