// Saving and loading games: the controller's side of the ".rvr" files.

#include "game/GameController.h"
#include "storage/SaveGameFile.h"

bool TGameController::SaveGameTo(const std::string& path) const {
    SavedGame game;
    game.Cells = BoardBlock.Cells;
    game.SideToMove = BoardBlock.SideToMove;
    game.HistoryBytes = HistoryHead(PositionHistory);
    game.HistoryIndex = HistoryIndex;
    game.Lines = HistoryLines;
    return SaveGame(path, game);
}

bool TGameController::LoadGameFrom(const std::string& path) {
    SavedGame game;
    if (!LoadGame(path, game))
        return false;
    ++Counter;  // a running turn loop must not go on with the old position
    BoardBlock.SideToMove = game.SideToMove;
    HistoryIndex = game.HistoryIndex;
    BoardBlock.Cells = game.Cells;
    ApplyHistoryHead(game.HistoryBytes, PositionHistory);
    HistoryLines = std::move(game.Lines);
    HighlightedLine = -1;
    View.HistoryChanged();
    // Plug-ins follow the game on boards of their own: players that exist
    // start again on the loaded position, as after a pick in the history.
    if (Players[0] || Players[1]) {
        DeletePlayers();
        if (!CreatePlayers()) {
            RunBindingFailure();
            return true;
        }
    }
    BoardBlock.HintOverlay.fill(Empty);
    if (HintsOn())
        ComputeHints();
    ShowScore();
    return true;
}
