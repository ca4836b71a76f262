#include "game/Player.h"

#include "game/platform/ProgramFolder.h"

std::string PlayerLabel(bool isHuman, CellValue colour, const std::string& libraryPath) {
    std::string text = "Игрок " + std::to_string(2 - int(colour));
    if (isHuman)
        return text + " - Человек";
    return text + " - Компьютер. Библиотека: " + libraryPath.substr(FolderOf(libraryPath).size());
}

TPlayer::TPlayer(bool isHuman, CellValue colour, Board* board, const std::string& libraryPath)
    : IsHuman(isHuman), Colour(colour), BoardRef(board), Label(PlayerLabel(isHuman, colour, libraryPath)) {}

TComp::TComp(CellValue colour, const std::string& libraryPath, Board* board, std::uint8_t sideToMove)
    : TPlayer(false, colour, board, libraryPath), LibraryHandle(libraryPath) {
    if (!LibraryHandle.IsLoaded())
        return;
    const auto computerMove = LibraryHandle.Find<ComputerMoveProc>(FLIPFIELD_COMPUTER_MOVE);
    const auto initBoard = LibraryHandle.Find<InitBoardProc>(FLIPFIELD_INIT_BOARD);
    if (!computerMove || !initBoard)
        return;
    initBoard(std::uint8_t(colour), reinterpret_cast<const std::uint8_t*>(board->data()));
    OpponentMoveFn = LibraryHandle.Find<OpponentMoveProc>(FLIPFIELD_OPPONENT_MOVE);
    if (const auto startGame = LibraryHandle.Find<StartGameProc>(FLIPFIELD_START_GAME))
        startGame(sideToMove);
    ComputerMoveFn = computerMove;
}

TComp::~TComp() {
    if (!LibraryHandle.IsLoaded())
        return;
    if (const auto endGame = LibraryHandle.Find<EndGameProc>(FLIPFIELD_END_GAME)) {
        try {
            endGame();
        } catch (...) {
            // A library that already failed may fail again; it is freed all the same.
        }
    }
    LibraryHandle.Free();
}
