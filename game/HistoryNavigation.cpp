// The move history: its lines and positions, and the commands that show an
// earlier position and continue from it.

#include "game/GameController.h"
#include "game/History.h"

#include <algorithm>

void TGameController::ResetHistory() {
    HistoryLines = {HistoryStartLine, HistoryCurrentLine};
    HighlightedLine = -1;
    HistoryIndex = 0;
    View.HistoryChanged();
}

void TGameController::AddHistoryLine(int row, int column) {
    const CellValue mover = BoardBlock.SideToMove ? White : Black;
    HighlightedLine = int(HistoryLines.size()) - 1;
    // A game has at most 60 moves; a loaded position that does not match its
    // move count must still never write past the table.
    if (HistoryIndex < PositionHistorySize - 1)
        ++HistoryIndex;
    PositionHistory[HistoryIndex] = {BoardBlock.Cells, OpponentOf(mover)};
    HistoryLines.back() = MoveLineText(HistoryIndex, mover, row, column);
    HistoryLines.push_back(HistoryCurrentLine);
    View.HistoryChanged();
}

GameOutcome TGameController::LVClick(int line) {
    const int count = int(HistoryLines.size());
    if (line < 0 || line >= count)
        return GameOutcome::Ready;
    const int record = line == count - 1 ? line - 1 : line;
    // Lines kept from an older ending can outnumber the position table; the
    // list is told, so that it shows the selection the game still has.
    if (record < 0 || record >= PositionHistorySize) {
        View.HistoryChanged();
        return GameOutcome::Ready;
    }
    HighlightedLine = line;
    HistoryIndex = record;
    BoardBlock.Cells = PositionHistory[record].Cells;
    BoardBlock.SideToMove = PositionHistory[record].Side;
    PassIfStuck();
    const bool wasStopped = BoardBlock.GameStopped;
    // New players, so that a plug-in starts on the shown position.
    DeletePlayers();
    if (!CreatePlayers()) {
        View.HistoryChanged();
        return RunBindingFailure();
    }
    if (wasStopped) {
        // Play resumes from here at once: the moves after it are cut, as
        // continuing from a selected move cuts them, so the list never
        // outgrows what a saved game can hold.
        if (record + 1 < count - 1)
            HistoryLines.erase(HistoryLines.begin() + record + 1, HistoryLines.end() - 1);
        HighlightedLine = std::min(HighlightedLine, int(HistoryLines.size()) - 1);
        View.HistoryChanged();
        View.DrawBoard();
        BoardBlock.GameStopped = 0;
        return GameOutcome::Ready;
    }
    HistoryLines.back() = HistoryCurrentLine;
    RefreshHints();
    View.HistoryChanged();
    View.DrawBoard();
    ShowScore();
    BoardBlock.ViewingHistory = 1;
    return GameOutcome::Ready;
}

void TGameController::PassIfStuck() {
    const CellValue side = BoardBlock.SideToMove ? White : Black;
    if (CountLegalMoves(BoardBlock.Cells, side) == 0 && CountLegalMoves(BoardBlock.Cells, OpponentOf(side)) > 0)
        BoardBlock.SideToMove = OpponentOf(side);
}

void TGameController::SB1Click() {
    if (HistoryIndex != 0)
        static_cast<void>(LVClick(HistoryIndex - 1));  // nothing follows
}

void TGameController::SB2Click() {
    if (int(HistoryLines.size()) - 1 != HistoryIndex)
        static_cast<void>(LVClick(HistoryIndex + 1));  // nothing follows
}

void TGameController::SB3Click() {
    if (View.ShowMessage("Вы действительно хотите начать с этой позиции?", "Вопрос", MessageIcon::Question,
                         MessageButtons::YesNo) == MessageAnswer::Yes)
        ContinueFromSelected();
}

void TGameController::SB4Click() {
    if (LVClick(int(HistoryLines.size()) - 1) == GameOutcome::Ready)
        BoardBlock.ViewingHistory = 0;
}

void TGameController::ContinueFromSelected() {
    const TPlayer* player = SideToMovePlayer();
    const bool computerToMove = player && !player->IsHuman;
    HighlightedLine = -1;
    const int count = int(HistoryLines.size());
    if (HistoryIndex + 1 < count - 1)
        HistoryLines.erase(HistoryLines.begin() + HistoryIndex + 1, HistoryLines.end() - 1);
    View.HistoryChanged();
    if (computerToMove)
        MakeMove(-1, -1);
    HighlightedLine = int(HistoryLines.size()) - 2;
    BoardBlock.ViewingHistory = 0;
    View.HistoryChanged();
}
