// The turn loop and the board commands of the game controller.

#include "game/GameController.h"

#include "game/AnswerCheck.h"

#include <cstdint>

namespace {

// Counts the turn loops running, so that board clicks can be refused.
struct TLoopScope {
    explicit TLoopScope(int& depth) : Depth(depth) { ++Depth; }
    ~TLoopScope() { --Depth; }
    int& Depth;
};

}  // namespace

void TGameController::ShowNotice(const std::string& text) {
    if (MessagesOn())
        View.ShowMessage(text, "Информация", MessageIcon::Information, MessageButtons::Ok);
}

void TGameController::ShowPassNotice(const TPlayer& mover, const TPlayer& passer) {
    if (mover.IsHuman == passer.IsHuman)
        ShowNotice("У игрока " + std::to_string(mover.Colour + 1) + " нет доступных ходов, игрок " +
                   std::to_string(2 - mover.Colour) + " ходит снова");
    else if (mover.IsHuman)
        ShowNotice("У компьютера нет доступных ходов, ходите снова");
    else
        ShowNotice("У вас нет доступных ходов, компьютер ходит снова");
}

// One call plays a person's move and every computer move up to the next
// person's turn. Commands run inside the message pumps and modal boxes may
// release or replace the players or the board; the game counter tells, and
// the loop then leaves without touching old players or playing a stale answer.
void TGameController::MakeMove(int row, int column) {
    const TLoopScope scope(TurnLoopDepth);
    const std::uint64_t game = Counter;
    bool first = row != -1;
    Board& board = BoardBlock.Cells;
    for (;;) {
        View.PumpMessages();
        if (Counter != game) {
            View.HideBusyCursor();
            return;
        }
        TPlayer* player = SideToMovePlayer();
        if (!player)
            return;
        if (player->IsHuman) {
            // Only the click that started this call is a person's move; a
            // later iteration finds the person to move and hands back.
            if (!first || row == -1 || column == -1)
                return;
            if (!IsLegalMove(*player, row, column)) {
                if (MessagesOn())
                    View.ShowMessage("Так ходить нельзя", "Ошибка", MessageIcon::Error, MessageButtons::Ok);
                return;
            }
            first = false;
        } else {
            if (View.IsTerminating())
                return;
            View.ShowBusyCursor();
            const auto& computer = static_cast<const TComp&>(*player);
            if (!computer.IsBound())
                return;
            // A library that writes nothing makes no move, rather than
            // repeating the square of the last move.
            std::int32_t answerRow = -1, answerColumn = -1;
            BoardBlock.BoardBackup = board;
            bool failed = false;
            try {
                computer.ComputerMoveFn(&answerRow, &answerColumn);
            } catch (...) {
                // The library is freed only after the exception is gone: with
                // a run-time linked into the library (Windows), its destructor
                // is code of the library.
                failed = true;
            }
            if (failed) {
                View.ShowMessage("В библиотеке произошла ошибка. Пожалуйста сообщите о ней автору.", "Ошибка",
                                 MessageIcon::Error, MessageButtons::Ok);
                View.RequestTerminate();
                ReleasePlayers();
                return;
            }
            board = BoardBlock.BoardBackup;
            View.PumpMessages();
            if (Counter != game) {
                View.HideBusyCursor();
                return;
            }
            MovePause();
            row = answerRow;
            column = answerColumn;
            // An answer that may not be played stops the game as it stands,
            // before the error box, inside which another game may start.
            if (const TAnswerFault fault = CheckComputerAnswer(board, player->Colour, row, column);
                fault != TAnswerFault::None) {
                const std::string library = Settings.LibraryPath[player->Colour == White ? 0 : 1];
                ReleasePlayers();
                View.HideBusyCursor();
                View.ShowRefusedAnswer(library, fault, row, column);
                return;
            }
        }
        View.ShowBusyCursor();
        if (row != -1 && column != -1) {
            PlayMove(*player, row, column, *this);
            AddHistoryLine(row, column);
        }
        ShowScore();
        if (CheckGameEnd(false)) {
            View.HideBusyCursor();
            return;
        }
        TPlayer& opponent = *player->Opponent;
        if (CountLegalMoves(opponent) > 0) {
            BoardBlock.SideToMove = opponent.Colour;
            View.DrawSideToMoveMarker();
        } else if (CountLegalMoves(*player) == 0) {
            CheckGameEnd(true);
            View.HideBusyCursor();
            return;
        } else {
            ShowPassNotice(*player, opponent);
            if (Counter != game) {
                View.HideBusyCursor();
                return;
            }
        }
        if (SideToMovePlayer()->IsHuman) {
            View.HideBusyCursor();
            return;
        }
    }
}

bool TGameController::CheckGameEnd(bool force) {
    unsigned white, black;
    if (!CountDiscs(white, black) && !force)
        return false;
    const bool whiteHuman = Players[0] ? Players[0]->IsHuman : BoardBlock.Player1IsHuman != 0;
    const bool blackHuman = Players[1] ? Players[1]->IsHuman : BoardBlock.Player2IsHuman != 0;
    UpdateStatistics(DataFolder, Statistics, BoardBlock.Cells, whiteHuman, blackHuman);
    const std::uint64_t game = Counter;
    const std::string score = std::to_string(white) + ":" + std::to_string(black);
    if (white > black)
        ShowNotice("Белые победили со счётом " + score);
    else if (black > white)
        ShowNotice("Чёрные победили со счётом " + score);
    else
        ShowNotice("Ничья");
    // A command run while the result was shown may already have started
    // another game; its players stay.
    if (Counter == game)
        ReleasePlayers();
    return true;
}

void TGameController::N4Click() {
    if (!BoardBlock.GameStopped &&
        View.ShowMessage("Вы действительно начать новую игру?", "Подтверждение", MessageIcon::Question,
                         MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    // Nothing follows here, so a restart or the end needs no more care.
    static_cast<void>(StartNewGame(true));
}
