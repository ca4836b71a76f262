#pragma once
// The move rules as the game applies them: the legality test, the list of
// legal squares, a move with its flips and their display, and the disc count.
// They reach the window only through TMoveObserver, so they run headless.

#include "board/Board.h"

class TPlayer;

// What a move shows while it is played.
class TMoveObserver {
public:
    virtual ~TMoveObserver() = default;
    // One square changed and is drawn at once.
    virtual void DrawDisc(int row, int column) = 0;
    // The one pause of a move, between the new disc and the first flip.
    virtual void MovePause() = 0;
};

// True when colour may place a disc at (row, column) of board.
bool IsLegalMove(const Board& board, CellValue colour, int row, int column);
// True when player may place a disc at (row, column) on its board.
bool IsLegalMove(const TPlayer& player, int row, int column);
// The number of squares where colour may play on board.
int CountLegalMoves(const Board& board, CellValue colour);

// The number of legal squares of player; with fill set they go to rows and
// columns (room for 64 each) in row-major order.
int ListLegalMoves(const TPlayer& player, int* rows, int* columns, bool fill);
inline int CountLegalMoves(const TPlayer& player) { return ListLegalMoves(player, nullptr, nullptr, false); }

// Plays (row, column) without a legality test: the opponent's plug-in is told
// first, then the disc is placed, the pause, then every closed line flips from
// its far end back. Off the board it writes nothing and tells nobody. False
// when the opponent's plug-in failed while it was told; nothing is played then.
bool PlayMove(const TPlayer& player, int row, int column, TMoveObserver& observer);

// White and Black discs on board; true when the board is full.
bool CountDiscs(const Board& board, unsigned& white, unsigned& black);
