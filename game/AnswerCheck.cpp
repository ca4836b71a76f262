#include "game/AnswerCheck.h"

#include "game/Rules.h"
#include "platform/ProgramFolder.h"

TAnswerFault CheckComputerAnswer(const Board& board, CellValue colour, int row, int column) {
    if (row == -1 || column == -1)
        return CountLegalMoves(board, colour) > 0 ? TAnswerFault::NoMove : TAnswerFault::None;
    if (!IsOnBoard(row, column))
        return TAnswerFault::OffBoard;
    return IsLegalMove(board, colour, row, column) ? TAnswerFault::None : TAnswerFault::Illegal;
}

std::string RefusedAnswerMessage(const std::string& libraryPath, TAnswerFault fault, int row, int column) {
    const std::string library = "Библиотека " + libraryPath.substr(FolderOf(libraryPath).size());
    if (fault == TAnswerFault::NoMove)
        return library + " не сделала хода, хотя у неё есть допустимый ход";
    // A square on the board is named as the move list names it; one off the
    // board by its two numbers, which is all there is to name.
    std::string square;
    if (IsOnBoard(row, column)) {
        square = {char('A' + column), ':', char('1' + row)};
    } else {
        square = "(";
        square += std::to_string(row);
        square += ", ";
        square += std::to_string(column);
        square += ")";
    }
    return library + " сделала недопустимый ход " + square;
}
