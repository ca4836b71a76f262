// Games on the clipboard: the transcript and the saved game it amounts to,
// and the controller's "Копировать партию" and "Вставить партию".

#include "game/TranscriptGame.h"

#include "game/GameController.h"
#include "game/History.h"
#include "game/Transcript.h"

#include <algorithm>

namespace {

// Enough of an unreadable piece to recognise it in the message.
constexpr std::size_t ShownFaultCharacters = 12;

bool IsBlank(char character) {
    return character == ',' || character == ' ' || (character >= '\t' && character <= '\r');
}

bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The piece of text from offset up to the next blank, and its place counted
// in characters from 1 (the text is UTF-8).
std::string FaultMessage(std::string_view text, std::size_t offset) {
    const std::size_t place = 1 + std::count_if(text.begin(), text.begin() + offset, StartsCharacter);
    std::size_t end = offset, characters = 0;
    while (end < text.size() && !IsBlank(text[end])) {
        if (StartsCharacter(text[end]) && ++characters > ShownFaultCharacters)
            break;
        ++end;
    }
    std::string piece(text.substr(offset, end - offset));
    if (end < text.size() && !IsBlank(text[end]))
        piece += "…";
    return "Не удалось прочитать партию: «" + piece + "» в позиции " + std::to_string(place) + " — это не ход";
}

PositionHistory BlankHistory() {
    PositionHistory history;
    history.fill({EmptyBoard(), White});  // as the controller starts its table
    history[0] = {StartPosition(), White};
    return history;
}

}  // namespace

bool GameFromTranscript(std::string_view text, SavedGame& game, std::string& error) {
    // Commas become blanks of the same length, so the places stay as they were.
    std::string blanked(text);
    std::replace(blanked.begin(), blanked.end(), ',', ' ');
    std::vector<TSquare> moves;
    std::size_t fault = 0;
    if (!ParseTranscript(blanked, moves, fault)) {
        error = FaultMessage(text, fault);
        return false;
    }
    if (moves.empty()) {
        error = "В буфере обмена нет партии";
        return false;
    }
    PositionHistory history = BlankHistory();
    std::vector<std::string> lines{HistoryStartLine};
    TReplay replay;
    for (std::size_t index = 0; index < moves.size(); ++index) {
        const TSquare move = moves[index];
        const CellValue mover = replay.SideToMove;
        const bool over = replay.Over;
        if (!ReplayMove(replay, move)) {
            error = "Ход " + std::to_string(index + 1) + " (" + TranscriptSquare(move) + ") невозможен" +
                    (over ? ": игра к этому ходу уже окончена" : " в этой позиции");
            return false;
        }
        // A record's side is the mover's opponent even when that side must
        // pass, as the game records its own moves.
        history[index + 1] = {replay.Cells, OpponentOf(mover)};
        lines.push_back(MoveLineText(int(index) + 1, mover, move.Row, move.Column));
    }
    lines.push_back(HistoryCurrentLine);
    game.Cells = replay.Cells;
    game.SideToMove = replay.SideToMove;
    game.HistoryBytes = HistoryHead(history);
    game.HistoryIndex = std::int32_t(moves.size());
    game.Lines = std::move(lines);
    return true;
}

bool TranscriptOfHistory(const PositionHistory& history, int moves, std::string& text, std::string& error) {
    if (moves <= 0) {
        error = "В партии ещё нет ходов";
        return false;
    }
    const std::string notation = "Эту партию нельзя записать ходами: ";
    if (history[0].Cells != StartPosition()) {
        error = notation + "она начата не с начальной позиции";
        return false;
    }
    // Every record must follow from the one before by the move of the side
    // whose turn it is, so that the transcript plays back to the same game.
    std::vector<TSquare> played;
    TReplay replay;
    for (int record = 1; record <= moves && record < PositionHistorySize; ++record) {
        const Board& before = history[record - 1].Cells;
        const Board& after = history[record].Cells;
        TSquare move;
        for (int cell = 0; cell < 64; ++cell)
            if (before[cell] == Empty && after[cell] != Empty)
                move = {cell / 8, cell % 8};
        if (move.Row < 0 || !ReplayMove(replay, move) || replay.Cells != after) {
            error = notation + "ход " + std::to_string(record) + " не следует из позиции перед ним";
            return false;
        }
        played.push_back(move);
    }
    text = TranscriptOf(played);
    return true;
}

// --- The controller's commands.

bool TGameController::TranscriptOfGame(std::string& text, std::string& error) const {
    // The list holds a line for every move played and two more, also while
    // an earlier position is shown.
    return TranscriptOfHistory(Positions, int(Lines.size()) - 2, text, error);
}

LoadOutcome TGameController::LoadTranscript(std::string_view text, std::string& error) {
    SavedGame game;
    if (!GameFromTranscript(text, game, error))
        return LoadOutcome::Failed;
    return TakeOverLoaded(std::move(game));
}

std::optional<std::string> TGameController::CopyGameClick() {
    std::string text, error;
    if (!TranscriptOfGame(text, error)) {
        View.ShowMessage(error, "Ошибка", MessageIcon::Error, MessageButtons::Ok);
        return std::nullopt;
    }
    return text;
}

void TGameController::PasteGameClick(std::string_view text) {
    std::string error;
    switch (LoadTranscript(text, error)) {
    case LoadOutcome::Loaded: break;
    case LoadOutcome::Failed:
        View.ShowMessage(error, "Ошибка", MessageIcon::Error, MessageButtons::Ok);
        return;
    case LoadOutcome::Restarted:
    case LoadOutcome::Ending: return;  // the restart has drawn its own board
    }
    View.DrawBoard();
}
