/*
 * Wraps the game library's transcript parsing and replay so that failures come back as messages.
 */
#include "match/Transcript.h"

bool ParseTranscript(std::string_view text, std::vector<TSquare>& moves, std::string& error) {
    std::size_t fault = 0;
    if (ParseTranscript(text, moves, fault))
        return true;
    // The position is zero-based, so it is reported counting from 1.
    error = "not a square at character " + std::to_string(fault + 1);
    return false;
}

bool Replay(const std::vector<TSquare>& moves, TReplay& replay, std::string& error) {
    for (std::size_t index = 0; index < moves.size(); ++index)
        if (!ReplayMove(replay, moves[index])) {
            error = "move " + std::to_string(index + 1) + " (" + TranscriptSquare(moves[index]) + ") is not legal";
            return false;
        }
    return true;
}
