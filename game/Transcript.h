#pragma once
// Games as the usual Othello transcript, "f5d6c3...": columns a-h, rows 1-8,
// the first mover of the standard game first. This game's White moves first
// and stands for the standard game's Black. The square (row, column) is
// named by the letter of its column and the digit 8 - row, which maps this
// start position onto the standard one ("E:3" of the move list is "e6").
// Passes are not written: a side without a move passes.

#include "board/Board.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct TSquare {
    int Row = -1, Column = -1;
    bool operator==(const TSquare&) const = default;
};

std::string TranscriptSquare(TSquare square);
std::string TranscriptOf(const std::vector<TSquare>& moves);
// False, with the offset in bytes of the first character that starts no
// square in fault, for text that is not a sequence of squares; case and
// blanks between squares do not matter.
bool ParseTranscript(std::string_view text, std::vector<TSquare>& moves, std::size_t& fault);

// A position reached by playing moves from the start; a side without a move
// passes, as the transcript does not record passes.
struct TReplay {
    Board Cells = StartPosition();
    CellValue SideToMove = White;
    bool Over = false;  // neither side has a move
};
// Plays move for the side to move, then passes the turn unless the other
// side has no move. False, with replay unchanged, when the move is not legal
// there or the game is over.
bool ReplayMove(TReplay& replay, TSquare move);
// Puts one legal move on board with its flips, as the game plays it.
void ApplyMove(Board& board, CellValue colour, TSquare square);
