#pragma once
// The host's check of a computer player's answer before it is played. A
// plug-in that answers a square it may not play, or no move while it has
// one, has failed: its answer is refused instead of being put on the board.

#include "board/Board.h"

#include <string>

enum class TAnswerFault {
    None,      // a legal square, or no move (-1) when colour has none
    NoMove,    // -1 in the row or the column while a legal move exists
    OffBoard,  // a row or column outside 0..7 that is not -1
    Illegal,   // a square on the board that colour may not play
};

// What is wrong with the answer (row, column) of colour on board.
TAnswerFault CheckComputerAnswer(const Board& board, CellValue colour, int row, int column);

// The error that names the library's file and what it answered:
// "Библиотека Alg.so сделала недопустимый ход A:1".
std::string RefusedAnswerMessage(const std::string& libraryPath, TAnswerFault fault, int row, int column);
