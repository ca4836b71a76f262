/*
 * Builds the two boards a game starts from: every cell empty, and the four centre discs placed.
 */
#include "board/Board.h"

Board EmptyBoard() {
    Board board;
    board.fill(Empty);
    return board;
}

Board StartPosition() {
    Board board = EmptyBoard();
    board[CellIndex(3, 3)] = White;
    board[CellIndex(4, 4)] = White;
    board[CellIndex(3, 4)] = Black;
    board[CellIndex(4, 3)] = Black;
    return board;
}
