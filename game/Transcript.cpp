/*
 * Converts squares to and from transcript text and plays moves on a board with no display. Moves
 * go through the same PlayMove the game uses, so replays flip discs as the game does.
 */
#include "game/Transcript.h"

#include "game/Player.h"
#include "game/Rules.h"

#include <cctype>

namespace {

// A move put on a board that nobody watches.
class TUnseen : public TMoveObserver {
    void DrawDisc(int, int) override {}
    void MovePause() override {}
};

}  // namespace

std::string TranscriptSquare(TSquare square) {
    // Row 2, column 4 gives 'a' + 4 and '0' + 8 - 2, which is "e6".
    return {char('a' + square.Column), char('0' + 8 - square.Row)};
}

std::string TranscriptOf(const std::vector<TSquare>& moves) {
    std::string text;
    for (const TSquare& move : moves)
        text += TranscriptSquare(move);
    return text;
}

bool ParseTranscript(std::string_view text, std::vector<TSquare>& moves, std::size_t& fault) {
    moves.clear();
    for (std::size_t at = 0; at < text.size();) {
        if (std::isspace(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        const char letter = char(std::tolower(static_cast<unsigned char>(text[at])));
        // A letter at the end has no digit, so parsing fails at the letter's own offset. Only the
        // letter is lower-cased. On failure, moves keeps the squares read before fault.
        const char digit = at + 1 < text.size() ? text[at + 1] : '\0';
        if (letter < 'a' || letter > 'h' || digit < '1' || digit > '8') {
            fault = at;
            return false;
        }
        moves.push_back({8 - (digit - '0'), letter - 'a'});
        at += 2;
    }
    return true;
}

void ApplyMove(Board& board, CellValue colour, TSquare square) {
    TMan mover(colour, &board);
    TUnseen unseen;
    PlayMove(mover, square.Row, square.Column, unseen);
}

bool ReplayMove(TReplay& replay, TSquare move) {
    if (replay.Over || !IsLegalMove(replay.Cells, replay.SideToMove, move.Row, move.Column))
        return false;
    ApplyMove(replay.Cells, replay.SideToMove, move);
    const CellValue next = OpponentOf(replay.SideToMove);
    // A side whose opponent has no move keeps the turn. The game ends only when neither side can
    // move.
    if (CountLegalMoves(replay.Cells, next) > 0)
        replay.SideToMove = next;
    else if (CountLegalMoves(replay.Cells, replay.SideToMove) == 0)
        replay.Over = true;
    return true;
}
