/*
 * Sets up and tears down the controller's game: board block, history, players, hint overlay and
 * settings files. StartNewGame and PlayersChanged both go through ReleasePlayers and
 * CreatePlayers, and a failed binding sends either into RunBindingFailure. CallStarting and
 * CallEnded bracket plug-in calls so the board the window reads stays the host's copy.
 */
#include "game/GameController.h"

#include "game/History.h"
#include "platform/DataFolder.h"
#include "platform/ProgramFolder.h"

#include <utility>

TGameController::TGameController(TGameView& view, std::string programFolder)
    : Folder(std::move(programFolder)), FilesFolder(ChooseDataFolder(Folder)), View(view) {
    Block.Cells = EmptyBoard();
    Block.HintOverlay = EmptyBoard();
    Block.BoardBackup = EmptyBoard();
    // Every history record starts as an empty board with White to move; SetInitialPosition then
    // fills record 0.
    for (PositionRecord& record : Positions)
        record = {EmptyBoard(), White};
    SetInitialPosition();
    Lines = {HistoryStartLine, HistoryCurrentLine};
}

TGameController::~TGameController() {
    DeletePlayers();
    // The end of the program's life, also when no close question came (the
    // program ended after a failure): its game is not offered again.
    if (Recovery)
        Recovery->Close();
}

void TGameController::PrepareStartUp() {
    // A default-constructed Settings supplies only the six colours here; paths, pause and players
    // in Config stay as they are.
    const ::Settings startUp;
    Config.BoardColour = startUp.BoardColour;
    Config.MarkupFontColour = startUp.MarkupFontColour;
    Config.HistoryPanelColour = startUp.HistoryPanelColour;
    Config.FreeSpaceColour = startUp.FreeSpaceColour;
    Config.HistoryFontColour = startUp.HistoryFontColour;
    Config.StatusBarColour = startUp.StatusBarColour;
    Block.ViewingHistory = 0;
    HoverRow = HoverColumn = -1;
    RecordShown = 0;
}

GameOutcome TGameController::StartNewGame(bool startPlay) {
    ResetHistory();
    SetInitialPosition();
    // Without a readable settings file the defaults are a person as White against the default
    // plug-in as Black with a 400 pause, written at once.
    if (!LoadSettings(FilesFolder, Block, Config, View)) {
        Block.Player1IsHuman = 1;
        Block.Player2IsHuman = 0;
        Config.LibraryPath[1] = DefaultPluginPath(Folder);
        Config.MoveDelay = 400;
        SaveSettings(FilesFolder, Block, Config, View);
    }
    // RunBindingFailure's Restarted or Ending tells the caller this game is gone.
    if (!ResetGame())
        return RunBindingFailure();
    // A computer as White waits for "Новая игра" instead of starting by itself.
    if (!PlayerObjects[0]->IsHuman && !startPlay)
        ReleasePlayers();
    ShowScore();
    if (HintsOn())
        ComputeHints();
    View.DrawBoard();
    FollowPosition();
    // With startPlay the turn loop begins at once with no square clicked, as ResumePlay begins it.
    if (startPlay)
        MakeMove(-1, -1);
    return GameOutcome::Ready;
}

bool TGameController::ResetGame() {
    // ReleasePlayers leaves GameStopped at 1, so a failed creation keeps the game stopped and only
    // success clears it.
    ReleasePlayers();
    SetInitialPosition();
    if (!CreatePlayers())
        return false;
    Block.GameStopped = 0;
    return true;
}

void TGameController::DeletePlayers() {
    ++Counter;  // a running turn loop must not touch these players again
    PlayerObjects[0].reset();
    PlayerObjects[1].reset();
}

void TGameController::ReleasePlayers() {
    ClearHints();
    DeletePlayers();
    Block.GameStopped = 1;
}

void TGameController::SetInitialPosition() {
    Positions[0] = {StartPosition(), White};
    Block.Cells = StartPosition();
    Block.SideToMove = White;
}

bool TGameController::CreatePlayers() {
    if (PlayerObjects[0] || PlayerObjects[1])
        DeletePlayers();
    // Any non-zero SideToMove counts as White, matching how the board block reads that byte.
    const std::uint8_t sideToMove = Block.SideToMove ? White : Black;
    auto create = [&](CellValue colour, bool human, const std::string& path) -> std::unique_ptr<TPlayer> {
        std::unique_ptr<TPlayer> player;
        if (human)
            player = std::make_unique<TMan>(colour, &Block.Cells);
        else
            player = std::make_unique<TComp>(colour, path, &Block.Cells, sideToMove,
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
    std::unique_ptr<TPlayer> white = create(White, Block.Player1IsHuman, Config.LibraryPath[0]);
    if (!bound(white))
        return false;
    std::unique_ptr<TPlayer> black = create(Black, Block.Player2IsHuman, Config.LibraryPath[1]);
    if (!bound(black))
        return false;
    // The players are stored only after both bound, so after a failure both slots are null.
    TPlayer::Pair(*white, *black);
    PlayerObjects[0] = std::move(white);
    PlayerObjects[1] = std::move(black);
    for (int side = 0; side < 2; ++side)
        PlayerLibraries[side] = PlayerObjects[side]->IsHuman ? std::string() : Config.LibraryPath[side];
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
    // StartUp runs the whole start again, so a binding failure can recur inside it; any outcome
    // but Ending is reported as Restarted.
    return StartUp() == GameOutcome::Ending ? GameOutcome::Ending : GameOutcome::Restarted;
}

GameOutcome TGameController::PlayersChanged() {
    ReleasePlayers();
    if (!CreatePlayers())
        return RunBindingFailure();
    // Only a person as White restarts the game here; with a computer as White it stays stopped
    // until "Новая игра".
    if (PlayerObjects[0]->IsHuman)
        Block.GameStopped = 0;
    if (HintsOn())
        ComputeHints();
    return GameOutcome::Ready;
}

TPlayer* TGameController::SideToMovePlayer() const {
    return PlayerObjects[Block.SideToMove ? 0 : 1].get();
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
    // At most 64 squares can be legal, so the two arrays cannot overflow.
    int rows[64], columns[64];
    int n = 0;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            if (IsLegalMove(Position(), player->Colour, row, column)) {
                rows[n] = row;
                columns[n++] = column;
            }
    // With no legal square the overlay is left as it was rather than cleared.
    if (n == 0)
        return;
    ClearHints();
    for (int i = 0; i < n; ++i)
        Block.HintOverlay[CellIndex(rows[i], columns[i])] = player->Colour;
}

void TGameController::ClearHints() { Block.HintOverlay.fill(Empty); }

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
    // Pausing makes IsWaiting true during the pause, so commands given meanwhile are held and then
    // scheduled.
    Pausing = true;
    View.Pause(delay);
    Pausing = false;
    if (!HeldCommands.empty())
        View.ScheduleHeldCommands();
}

void TGameController::CallStarting() {
    // The backup is taken before CallDepth rises, so Position() switches to a copy that already
    // holds the current board.
    Block.BoardBackup = Block.Cells;
    ++CallDepth;
}

void TGameController::CallEnded() {
    --CallDepth;
    // Whatever the plug-in wrote to the shared board during its call is undone.
    Block.Cells = Block.BoardBackup;
    if (!HeldCommands.empty())
        View.ScheduleHeldCommands();
}

void TGameController::ChangeSettings(const TSettingsChoice& choice) {
    Block.Player1IsHuman = choice.Player1IsHuman;
    Block.Player2IsHuman = choice.Player2IsHuman;
    Block.SaveWindowState = choice.SaveWindowState;
    Config = choice.Settings;
}

bool TGameController::SaveSettingsNow() const {
    return SaveSettings(FilesFolder, Block, Config, View);
}

bool TGameController::ReadSettingsNow() { return LoadSettings(FilesFolder, Block, Config, View); }

void TGameController::ReadStatisticsNow() { ReadStatistics(FilesFolder, Stats); }

void TGameController::ResetStatisticsNow() { ResetStatistics(FilesFolder, Stats); }
