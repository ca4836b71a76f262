#pragma once
// The runner's transcripts: the notation of game/Transcript.h with its
// faults in the runner's words.

#include "game/Transcript.h"

#include <string>
#include <string_view>
#include <vector>

// ParseTranscript with the offending character named in error.
bool ParseTranscript(std::string_view text, std::vector<TSquare>& moves, std::string& error);
// Plays moves from replay's position. False, with the number of the move
// (from 1) in error, when a move is not legal where it is played or comes
// after the end of the game.
bool Replay(const std::vector<TSquare>& moves, TReplay& replay, std::string& error);
