#pragma once
// Saved games the file tests and the fuzz target start from.

#include "storage/SaveGameFile.h"

// The game right after "Новая игра".
inline SavedGame NewGame() {
    PositionHistory history{};
    history[0] = {StartPosition(), White};
    SavedGame game;
    game.Cells = StartPosition();
    game.SideToMove = White;
    game.HistoryBytes = HistoryHead(history);
    game.HistoryIndex = 0;
    game.Lines = {"Начало игры", "Текущий ход"};
    return game;
}

// Three moves on record; the positions only need to be boards.
inline SavedGame ThreeMoves() {
    PositionHistory history{};
    history[0] = {StartPosition(), White};
    for (int move = 1; move <= 3; ++move) {
        history[move] = history[move - 1];
        history[move].Cells[move] = move % 2 ? White : Black;
        history[move].Side = move % 2 ? Black : White;
    }
    SavedGame game;
    game.Cells = history[3].Cells;
    game.SideToMove = Black;
    game.HistoryBytes = HistoryHead(history);
    game.HistoryIndex = 3;
    game.Lines = {"Начало игры", "1. Белые ... D:6", "2. Чёрные .. C:4", "3. Белые ... F:5", "Текущий ход"};
    return game;
}
