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

TComp::TComp(CellValue colour, const std::string& libraryPath, Board* board, std::uint8_t sideToMove,
             TCallWaiter* waiter)
    : TPlayer(false, colour, board, libraryPath), Waiter(waiter ? *waiter : Blocking) {
    Thread.Run(
        [this, libraryPath, colour, board, sideToMove] {
            LibraryHandle = TSharedLibrary(libraryPath);
            Loaded = LibraryHandle.IsLoaded();
            if (!Loaded)
                return;
            const auto computerMove = LibraryHandle.Find<ComputerMoveProc>(FLIPFIELD_COMPUTER_MOVE);
            const auto initBoard = LibraryHandle.Find<InitBoardProc>(FLIPFIELD_INIT_BOARD);
            if (!computerMove || !initBoard)
                return;
            // A library that throws while it binds has failed to bind.
            try {
                initBoard(std::uint8_t(colour), reinterpret_cast<const std::uint8_t*>(board->data()));
                OpponentMoveFn = LibraryHandle.Find<OpponentMoveProc>(FLIPFIELD_OPPONENT_MOVE);
                if (const auto startGame = LibraryHandle.Find<StartGameProc>(FLIPFIELD_START_GAME))
                    startGame(sideToMove);
            } catch (...) {
                OpponentMoveFn = nullptr;
                return;
            }
            ComputerMoveFn = computerMove;
        },
        Waiter);
}

TComp::~TComp() {
    Thread.Run(
        [this] {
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
        },
        Waiter);
}

bool TComp::ComputerMove(std::int32_t& row, std::int32_t& column) {
    bool failed = false;
    std::int32_t answerRow = row, answerColumn = column;
    Thread.Run(
        [&] {
            try {
                ComputerMoveFn(&answerRow, &answerColumn);
            } catch (...) {
                // Caught here, on the thread that called the library: the
                // exception is gone before the library can be freed (with a
                // run-time linked into the library, its destructor is code
                // of the library).
                failed = true;
            }
        },
        Waiter);
    row = answerRow;
    column = answerColumn;
    return !failed;
}

bool TComp::OpponentMove(int row, int column) {
    if (!OpponentMoveFn)
        return true;
    bool failed = false;
    Thread.Run(
        [&] {
            try {
                OpponentMoveFn(row, column);
            } catch (...) {
                failed = true;
            }
        },
        Waiter);
    return !failed;
}
