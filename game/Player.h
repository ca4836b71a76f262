#pragma once
// The two kinds of player: a person (TMan), whose moves come from clicks, and
// a computer (TComp), whose moves come from a plug-in library bound at
// construction. Players are always deleted through a TPlayer pointer.

#include "board/Board.h"
#include "host/PlayerProcess.h"
#include "host/PlayerThread.h"
#include "plugin/FlipfieldPlugin.h"

#include <array>
#include <atomic>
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

// The library runs in a process of its own (TPlayerProcess), so that a
// crash, an exit or a stray write there never reaches the game. Every call
// is handed to that process from the player's own thread; the caller waits
// for each through waiter (none: it simply blocks). The library's board
// pointer points at a block shared with its process, which holds the host's
// board from the start of each call and again after it, and after every
// move played (BoardChanged).
class TComp : public TPlayer {
public:
    // Loads libraryPath in a new player process and binds it:
    // InitBoard(colour, board), then StartGame(sideToMove) when exported.
    // IsBound() tells whether it worked.
    TComp(CellValue colour, const std::string& libraryPath, Board* board, std::uint8_t sideToMove,
          TCallWaiter* waiter = nullptr);
    // Calls EndGame when exported (also after a failed binding of a library
    // that loaded), then ends the process (at once when it hangs or died).
    ~TComp() override;

    const std::string LibraryPath;
    bool IsLoaded() const { return Loaded; }
    bool IsBound() const { return Bound; }
    bool HasOpponentMove() const { return (Exports & ExportOpponentMove) != 0; }
    // The plug-in's move; row and column keep -1 when it writes nothing.
    // False when the call failed (Failure() tells how).
    bool ComputerMove(std::int32_t& row, std::int32_t& column);
    // Tells the plug-in the opponent's move (nothing when it does not listen).
    // False when the call failed.
    bool OpponentMove(int row, int column);
    // The host's board changed between calls: the library sees it at once.
    void BoardChanged();
    // The last failed call, read once that call has ended.
    const TCallFailure& Failure() const { return Process.Failure(); }
    // From any thread: a call under way is ended with the process (a hang,
    // a close, a new game); nothing when no call runs.
    void EndRunningCall();
    // From any thread: true, with the call, while one is under way.
    bool IsInCall(TLibraryCall& call) const;

private:
    // On the player thread: one call, with the shared board kept.
    bool Call(TLibraryCall call, std::int32_t a, std::int32_t b, TPlayerReply& reply);

    TCallWaiter Blocking;
    TCallWaiter& Waiter;
    // Touched on the player thread only, and read here once the call that
    // wrote them has ended.
    TPlayerProcess Process;
    bool Loaded = false;
    bool Bound = false;
    std::uint32_t Exports = 0;
    std::atomic<std::uint32_t> Running{0};  // the TLibraryCall under way; 0: none
    TPlayerThread Thread;  // last: it ends first, while the process is still known
};

// Ends the calls under way of the computer players among players (the
// window closed, or a new game was asked for, while a library thinks).
void EndRunningCalls(const std::array<std::unique_ptr<TPlayer>, 2>& players);

// "Игрок N - Человек" or "Игрок N - Компьютер. Библиотека: <file name>".
std::string PlayerLabel(bool isHuman, CellValue colour, const std::string& libraryPath);
