// The move history: its lines and positions, and the commands that show an
// earlier position and continue from it.

#include "game/GameController.h"
#include "game/History.h"

#include <algorithm>

void TGameController::ResetHistory() {
    Lines = {HistoryStartLine, HistoryCurrentLine};
    Highlighted = -1;
    RecordShown = 0;
    ScoresFollowHistory(0);
    View.HistoryChanged();
}

void TGameController::AddHistoryLine(int row, int column) {
    const CellValue mover = Block.SideToMove ? White : Black;
    Highlighted = int(Lines.size()) - 1;
    // A game has at most 60 moves; a loaded position that does not match its
    // move count must still never write past the table.
    if (RecordShown < PositionHistorySize - 1)
        ++RecordShown;
    Positions[RecordShown] = {Block.Cells, OpponentOf(mover)};
    Lines.back() = MoveLineText(RecordShown, mover, row, column);
    Lines.push_back(HistoryCurrentLine);
    ScoresFollowHistory(RecordShown);
    View.HistoryChanged();
}

GameOutcome TGameController::LVClick(int line) {
    const int count = int(Lines.size());
    if (line < 0 || line >= count)
        return GameOutcome::Ready;
    const int record = line == count - 1 ? line - 1 : line;
    // Lines kept from an older ending can outnumber the position table; the
    // list is told, so that it shows the selection the game still has.
    if (record < 0 || record >= PositionHistorySize) {
        View.HistoryChanged();
        return GameOutcome::Ready;
    }
    Highlighted = line;
    RecordShown = record;
    Block.Cells = Positions[record].Cells;
    Block.SideToMove = Positions[record].Side;
    PassIfStuck();
    FollowPosition();
    const bool wasStopped = Block.GameStopped;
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
            Lines.erase(Lines.begin() + record + 1, Lines.end() - 1);
        Highlighted = std::min(Highlighted, int(Lines.size()) - 1);
        ScoresFollowHistory();
        ReviewFollowGame();
        View.HistoryChanged();
        View.DrawBoard();
        Block.GameStopped = 0;
        return GameOutcome::Ready;
    }
    Lines.back() = HistoryCurrentLine;
    RefreshHints();
    View.HistoryChanged();
    View.DrawBoard();
    ShowScore();
    Block.ViewingHistory = 1;
    return GameOutcome::Ready;
}

void TGameController::PassIfStuck() {
    const CellValue side = Block.SideToMove ? White : Black;
    if (CountLegalMoves(Block.Cells, side) == 0 && CountLegalMoves(Block.Cells, OpponentOf(side)) > 0)
        Block.SideToMove = OpponentOf(side);
}

void TGameController::SB1Click() {
    if (RecordShown != 0)
        static_cast<void>(LVClick(RecordShown - 1));  // nothing follows
}

void TGameController::SB2Click() {
    if (int(Lines.size()) - 1 != RecordShown)
        static_cast<void>(LVClick(RecordShown + 1));  // nothing follows
}

void TGameController::SB3Click() {
    if (View.ShowMessage("Вы действительно хотите начать с этой позиции?", "Вопрос", MessageIcon::Question,
                         MessageButtons::YesNo) == MessageAnswer::Yes)
        ContinueFromSelected();
}

void TGameController::SB4Click() {
    if (LVClick(int(Lines.size()) - 1) == GameOutcome::Ready)
        Block.ViewingHistory = 0;
}

void TGameController::ContinueFromSelected() {
    const TPlayer* player = SideToMovePlayer();
    const bool computerToMove = player && !player->IsHuman;
    Highlighted = -1;
    const int count = int(Lines.size());
    if (RecordShown + 1 < count - 1)
        Lines.erase(Lines.begin() + RecordShown + 1, Lines.end() - 1);
    ScoresFollowHistory();
    ReviewFollowGame();
    View.HistoryChanged();
    if (computerToMove)
        MakeMove(-1, -1);
    Highlighted = int(Lines.size()) - 2;
    Block.ViewingHistory = 0;
    View.HistoryChanged();
}
