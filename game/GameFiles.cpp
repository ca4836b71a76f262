// Saving and loading games: the controller's side of the ".rvr" files.

#include "game/GameController.h"
#include "storage/SaveGameFile.h"

SavedGame TGameController::CurrentGame() const {
    SavedGame game;
    game.Cells = Position();
    game.SideToMove = Block.SideToMove;
    game.HistoryBytes = HistoryHead(Positions);
    game.HistoryIndex = RecordShown;
    game.Lines = Lines;
    return game;
}

void TGameController::TakeOver(SavedGame&& game) {
    ++Counter;  // a running turn loop must not go on with the old position
    Block.SideToMove = game.SideToMove;
    RecordShown = game.HistoryIndex;
    Block.Cells = game.Cells;
    ApplyHistoryHead(game.HistoryBytes, Positions);
    Lines = std::move(game.Lines);
    Highlighted = -1;
    ScoresFollowHistory(0);
}

bool TGameController::SaveGameTo(const std::string& path) const { return SaveGame(path, CurrentGame()); }

LoadOutcome TGameController::LoadGameFrom(const std::string& path) {
    SavedGame game;
    if (!LoadGame(path, game))
        return LoadOutcome::Failed;
    return TakeOverLoaded(std::move(game));
}

LoadOutcome TGameController::TakeOverLoaded(SavedGame&& game) {
    TakeOver(std::move(game));
    FollowPosition();
    View.HistoryChanged();
    // Plug-ins follow the game on boards of their own: players that exist
    // start again on the loaded position, as after a pick in the history.
    if (PlayerObjects[0] || PlayerObjects[1]) {
        DeletePlayers();
        if (!CreatePlayers())
            return RunBindingFailure() == GameOutcome::Ending ? LoadOutcome::Ending : LoadOutcome::Restarted;
    }
    ClearHints();
    if (HintsOn())
        ComputeHints();
    ShowScore();
    return LoadOutcome::Loaded;
}

bool TGameController::N14Click() {
    const std::optional<std::string> path = View.AskGameFile(true);
    if (!path)
        return false;
    if (!SaveGameTo(*path)) {
        View.ShowMessage("Не удалось сохранить игру", "Ошибка", MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    ShowNotice("Игра успешно сохранена");
    return true;
}

void TGameController::N15Click() {
    const std::optional<std::string> path = View.AskGameFile(false);
    if (!path)
        return;
    switch (LoadGameFrom(*path)) {
    case LoadOutcome::Loaded: break;
    case LoadOutcome::Failed:
        View.ShowMessage("Не удалось загрузить игру", "Ошибка", MessageIcon::Error, MessageButtons::Ok);
        break;
    case LoadOutcome::Restarted:
    case LoadOutcome::Ending: return;  // the restart has drawn its own board
    }
    View.DrawBoard();
}
