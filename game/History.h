#pragma once
// The texts of the move history list. The list belongs to the game state:
// saved games store it and the window only shows it.

#include "board/Board.h"

#include <string>

inline constexpr const char* HistoryStartLine = "Начало игры";
inline constexpr const char* HistoryCurrentLine = "Текущий ход";

// The 16-character line of move number moveNumber by mover at (row, column):
// "1. Белые ... D:6", "12.Чёрные .. H:1" (column letter, then row digit).
std::string MoveLineText(int moveNumber, CellValue mover, int row, int column);
