#pragma once
// The two kinds of player: a person (TMan), whose moves come from clicks, and
// a computer (TComp), whose moves come from a plug-in library bound at
// construction. Players are always deleted through a TPlayer pointer.

#include "game/Board.h"
#include "game/platform/SharedLibrary.h"
#include "plugin/FlipfieldPlugin.h"

#include <string>

class TPlayer {
public:
    TPlayer(bool isHuman, CellValue colour, Board* board, const std::string& libraryPath);
    virtual ~TPlayer() = default;
    TPlayer(const TPlayer&) = delete;
    TPlayer& operator=(const TPlayer&) = delete;

    bool IsHuman;
    CellValue Colour;           // White for player 1, Black for player 2
    Board* BoardRef;            // the controller's main board, shared by both players
    TPlayer* Opponent = nullptr;  // set once both exist; never owned
    std::string Label;          // "Игрок 1 - Человек", ...: the window shows it
};

class TMan : public TPlayer {
public:
    TMan(CellValue colour, Board* board) : TPlayer(true, colour, board, {}) {}
};

class TComp : public TPlayer {
public:
    // Loads libraryPath and binds it: InitBoard(colour, board), then
    // StartGame(sideToMove) when exported. IsBound() tells whether it worked.
    TComp(CellValue colour, const std::string& libraryPath, Board* board, std::uint8_t sideToMove);
    // Calls EndGame when exported (also after a failed binding of a library
    // that loaded), then frees the library.
    ~TComp() override;

    bool IsBound() const { return ComputerMoveFn != nullptr; }

    TSharedLibrary LibraryHandle;
    ComputerMoveProc ComputerMoveFn = nullptr;
    OpponentMoveProc OpponentMoveFn = nullptr;
};

// "Игрок N - Человек" or "Игрок N - Компьютер. Библиотека: <file name>".
std::string PlayerLabel(bool isHuman, CellValue colour, const std::string& libraryPath);
