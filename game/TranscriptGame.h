#pragma once
// Games on the clipboard: a transcript ("f5d6c3...", game/Transcript.h) as
// the game it records, and the game played so far as its transcript. The
// messages are the person's, in the window's words.

#include "board/Board.h"
#include "storage/SaveGameFile.h"

#include <string>
#include <string_view>

// The game text records, played from the start position, as a saved game
// holds it: the position after the last move, the side to move there, a
// history record and a list line for every move. Blanks and commas between
// moves do not matter, nor does case. False, with the message in error,
// when text holds no move, when something in it is no square, or when a
// move cannot be played where it comes (the game unchanged elsewhere).
bool GameFromTranscript(std::string_view text, SavedGame& game, std::string& error);

// The transcript of the first moves records of history after its start
// record. False, with the message in error, when there is no move, or when
// the records are not a game from the start position that the transcript
// can hold (a loaded game may start elsewhere).
bool TranscriptOfHistory(const PositionHistory& history, int moves, std::string& text, std::string& error);
