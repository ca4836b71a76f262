// The board under the pointer: clicks become moves, and the move
// visualisation highlights the square under the pointer and picks a cursor
// that tells whether the side to move may play there.

#include "game/BoardGeometry.h"
#include "game/GameController.h"

bool TGameController::IsLegalForSideToMove(int row, int column) const {
    const TPlayer* player = SideToMovePlayer();
    return player && IsLegalMove(Position(), player->Colour, row, column);
}

void TGameController::FormClick(int x, int y) {
    if (IsTurnLoopRunning())
        return;  // the person is not to move while computers play
    if (!HintsOn())
        ClearHints();
    const auto [row, column] = SquareAt(x, y);
    if (!IsOnBoard(row, column))
        return;
    if (Block.ViewingHistory && int(Lines.size()) - 2 != RecordShown) {
        SB3Click();
        return;
    }
    if (Block.GameStopped) {
        ShowNotice("Нажмите кнопку \"Новая игра\", для того чтобы начать новую игру");
        return;
    }
    MakeMove(row, column);
    if (View.IsTerminating())
        return;  // closed meanwhile: nothing more is shown
    if (!Block.GameStopped && HintsOn())
        ComputeHints();
    View.DrawBoard();
}

void TGameController::ResumePlay() {
    const TPlayer* mover = SideToMovePlayer();
    if (Block.GameStopped || !mover || mover->IsHuman)
        return;
    MakeMove(-1, -1);
    if (View.IsTerminating())
        return;
    if (!Block.GameStopped && HintsOn())
        ComputeHints();
    View.DrawBoard();
}

void TGameController::FormMouseMove(int x, int y) {
    if (Block.GameStopped)
        return;
    const auto [row, column] = SquareAt(x, y);
    if (!View.IsToggleChecked(ViewToggle::Visualisation)) {
        if (!IsTurnLoopRunning())
            View.SetBoardCursor(IsLegalForSideToMove(row, column) ? BoardCursor::HandPoint : BoardCursor::Arrow);
        return;
    }
    if (row == HoverRow && column == HoverColumn)
        return;
    if (IsOnBoard(HoverRow, HoverColumn) && Position()[CellIndex(HoverRow, HoverColumn)] == Empty) {
        View.DrawEmptySquare(HoverRow, HoverColumn);
        HoverRow = HoverColumn = -1;
    }
    // While computers play the busy cursor stays; the highlight follows.
    const bool busy = IsTurnLoopRunning();
    if (!IsOnBoard(row, column) || Position()[CellIndex(row, column)] != Empty) {
        if (!busy)
            View.SetBoardCursor(BoardCursor::Arrow);
        return;
    }
    HoverRow = row;
    HoverColumn = column;
    View.DrawHighlight(row, column);
    if (busy)
        return;
    if (!IsLegalForSideToMove(row, column))
        View.SetBoardCursor(BoardCursor::NoEntry);
    else
        View.SetBoardCursor(Block.SideToMove ? BoardCursor::WhiteDisc : BoardCursor::BlackDisc);
}

void TGameController::HintsToggled() {
    if (HintsOn() && View.IsToggleChecked(ViewToggle::Visualisation))
        View.RunToggleCommand(ViewToggle::Visualisation);
    RefreshHints();
    View.DrawBoard();
}

void TGameController::VisualisationToggled() {
    // Switching it off leaves a highlighted square until the next DrawBoard.
    if (View.IsToggleChecked(ViewToggle::Visualisation) && HintsOn())
        View.RunToggleCommand(ViewToggle::Hints);
}
