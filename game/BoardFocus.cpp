/*
 * Moves the keyboard focus over the board and names squares for speech. The arrows step and clamp,
 * while First and Last go through FirstLegalSquare with the window's legality test.
 */
#include "game/BoardFocus.h"

#include <algorithm>

Square FirstLegalSquare(const LegalSquareTest& legal, bool last) {
    for (int line = 0; line < 8; ++line)
        for (int place = 0; place < 8; ++place) {
            // The outer loop walks columns, the screen's lines; with last both run backwards, so
            // the search starts at (7, 7).
            const int column = last ? 7 - line : line;
            const int row = last ? 7 - place : place;
            if (legal(row, column))
                return {row, column};
        }
    return {0, 0};
}

Square MoveFocus(Square square, FocusKey key, const LegalSquareTest& legal) {
    switch (key) {
    // Row runs across the screen, so Left and Right change Row and Up and Down change Column, each
    // clamped to 0..7.
    case FocusKey::Left: square.Row = std::max(0, square.Row - 1); break;
    case FocusKey::Right: square.Row = std::min(7, square.Row + 1); break;
    case FocusKey::Up: square.Column = std::max(0, square.Column - 1); break;
    case FocusKey::Down: square.Column = std::min(7, square.Column + 1); break;
    case FocusKey::First: return FirstLegalSquare(legal);
    case FocusKey::Last: return FirstLegalSquare(legal, true);
    }
    return square;
}

std::string SquareName(int row, int column) {
    return std::string(1, char('A' + column)) + ":" + std::string(1, char('1' + row));
}

std::string SquareDescription(int row, int column, CellValue cell, bool legal) {
    std::string text = SquareName(row, column) + ", ";
    switch (cell) {
    case White: return text + "белая фишка";
    case Black: return text + "чёрная фишка";
    case Empty: break;
    }
    return text + (legal ? "пусто, можно ходить" : "пусто");
}
