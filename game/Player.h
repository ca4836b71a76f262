#pragma once
// The two kinds of player: a person (TMan), whose moves come from clicks, and
// a computer (TComp), whose moves come from a plug-in library bound at
// construction. Players are always deleted through a TPlayer pointer.

#include "game/Board.h"
#include "game/PlayerThread.h"
#include "game/platform/SharedLibrary.h"
#include "plugin/FlipfieldPlugin.h"

#include <cstdint>
#include <memory>
#include <string>

class TPlayer {
public:
    TPlayer(bool isHuman, CellValue colour, Board* board, const std::string& libraryPath);
    virtual ~TPlayer() = default;
    TPlayer(const TPlayer&) = delete;
    TPlayer& operator=(const TPlayer&) = delete;

    // Fixed for the player's life.
    const bool IsHuman;
    const CellValue Colour;     // White for player 1, Black for player 2
    Board* const BoardRef;      // the controller's main board, shared by both players
    const std::string Label;    // "Игрок 1 - Человек", ...: the window shows it

    // The other side of the game; null until both exist. Never owned.
    TPlayer* Opponent() const { return Rival; }
    // Makes white and black each other's opponent.
    static void Pair(TPlayer& white, TPlayer& black) {
        white.Rival = &black;
        black.Rival = &white;
    }

private:
    TPlayer* Rival = nullptr;
};

class TMan : public TPlayer {
public:
    TMan(CellValue colour, Board* board) : TPlayer(true, colour, board, {}) {}
};

// Every call into the library, from the load to the unload, runs on the
// player's own thread; the caller waits for each through waiter (none:
// it simply blocks).
class TComp : public TPlayer {
public:
    // Loads libraryPath and binds it: InitBoard(colour, board), then
    // StartGame(sideToMove) when exported. IsBound() tells whether it worked.
    TComp(CellValue colour, const std::string& libraryPath, Board* board, std::uint8_t sideToMove,
          TCallWaiter* waiter = nullptr);
    // Calls EndGame when exported (also after a failed binding of a library
    // that loaded), then frees the library.
    ~TComp() override;

    bool IsLoaded() const { return Loaded; }
    bool IsBound() const { return ComputerMoveFn != nullptr; }
    bool HasOpponentMove() const { return OpponentMoveFn != nullptr; }
    // The plug-in's move; row and column keep -1 when it writes nothing.
    // False when the library threw.
    bool ComputerMove(std::int32_t& row, std::int32_t& column);
    // Tells the plug-in the opponent's move (nothing when it does not listen).
    // False when the library threw.
    bool OpponentMove(int row, int column);

private:
    TCallWaiter Blocking;
    TCallWaiter& Waiter;
    // Touched on the player thread only; the flags below are written there
    // and read here once the call that wrote them has ended.
    TSharedLibrary LibraryHandle;
    bool Loaded = false;
    ComputerMoveProc ComputerMoveFn = nullptr;
    OpponentMoveProc OpponentMoveFn = nullptr;
    TPlayerThread Thread;  // last: it ends first, while the library is still known
};

// "Игрок N - Человек" or "Игрок N - Компьютер. Библиотека: <file name>".
std::string PlayerLabel(bool isHuman, CellValue colour, const std::string& libraryPath);
