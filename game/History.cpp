#include "game/History.h"

std::string MoveLineText(int moveNumber, CellValue mover, int row, int column) {
    std::string line = std::to_string(moveNumber);
    line += moveNumber < 10 ? ". " : ".";  // the rest of the line starts in one column
    line += mover == White ? "Белые ... " : "Чёрные .. ";
    line += char('A' + column);
    line += ':';
    line += char('1' + row);
    return line;
}
