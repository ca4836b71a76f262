#include "game/Player.h"

namespace {

// The file name without its folder, whatever the path's encoding.
std::string FileNameOf(const std::string& path) {
#if defined(_WIN32)
    const auto slash = path.find_last_of("\\/");
#else
    const auto slash = path.find_last_of('/');
#endif
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string PlayerLabel(bool isHuman, CellValue colour, const std::string& libraryPath) {
    std::string text = "Игрок " + std::to_string(2 - int(colour));
    if (isHuman)
        return text + " - Человек";
    return text + " - Компьютер. Библиотека: " + FileNameOf(libraryPath);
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
