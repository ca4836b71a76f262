// The turn loop and the board commands of the game controller.

#include "game/GameController.h"

#include "game/AnswerCheck.h"

#include <cstdint>
#include <utility>

namespace {

// Counts the turn loops running, so that board clicks can be refused.
struct TLoopScope {
    explicit TLoopScope(int& depth) : Depth(depth) { ++Depth; }
    ~TLoopScope() { --Depth; }
    int& Depth;
};

// A move put on the board without being shown or paused for.
struct TUnshownMove : TMoveObserver {
    void DrawDisc(int, int) override {}
    void MovePause() override {}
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

void TGameController::Pump() {
    View.PumpMessages();
    RunHeldCommands();
}

void TGameController::LibraryFailed() {
    // The library's process died, threw or was ended: its game stops as
    // after a refused answer, the position kept. A process the host ended
    // itself (a new game asked for during a call) needs no error box.
    std::string library;
    TCallFailure failure;
    for (const std::unique_ptr<TPlayer>& player : PlayerObjects)
        if (player && !player->IsHuman)
            if (const auto& computer = static_cast<const TComp&>(*player);
                computer.Failure().Kind != TCallFailure::TKind::None) {
                library = computer.LibraryPath;
                failure = computer.Failure();
            }
    ReleasePlayers();
    View.HideBusyCursor();
    if (failure.Kind != TCallFailure::TKind::Ended)
        View.ShowLibraryFailure(library, failure);
}

// One call plays a person's move and every computer move up to the next
// person's turn. Commands run inside the message pumps and modal boxes may
// release or replace the players or the board; the game counter tells, and
// the loop then leaves without touching old players or playing a stale answer.
// Once the window has been closed during a wait, nothing more is played or
// shown: the loop leaves as soon as the wait is over.
void TGameController::MakeMove(int row, int column) {
    const TLoopScope scope(TurnLoopDepth);
    const std::uint64_t game = Counter;
    bool first = row != -1;
    for (;;) {
        Pump();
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
            auto& computer = static_cast<TComp&>(*player);
            if (!computer.IsBound())
                return;
            // A library that writes nothing makes no move, rather than
            // repeating the square of the last move. The shared board is put
            // back as it was once the call has ended.
            std::int32_t answerRow = -1, answerColumn = -1;
            const bool answered = computer.ComputerMove(answerRow, answerColumn);
            if (View.IsTerminating())
                return;
            if (!answered) {
                LibraryFailed();
                return;
            }
            Pump();
            if (Counter != game) {
                View.HideBusyCursor();
                return;
            }
            MovePause();
            if (View.IsTerminating())
                return;
            row = answerRow;
            column = answerColumn;
            // An answer that may not be played stops the game as it stands,
            // before the error box, inside which another game may start.
            // Checked against the host's position: the call has ended and
            // whatever the plug-in wrote to the shared board is undone.
            if (const TAnswerFault fault = CheckComputerAnswer(Position(), player->Colour, row, column);
                fault != TAnswerFault::None) {
                const std::string library = Config.LibraryPath[player->Colour == White ? 0 : 1];
                ReleasePlayers();
                View.HideBusyCursor();
                View.ShowRefusedAnswer(library, fault, row, column);
                return;
            }
        }
        View.ShowBusyCursor();
        if (row != -1 && column != -1) {
            const bool told = PlayMove(*player, row, column, *this);
            if (View.IsTerminating())
                return;
            if (!told) {
                LibraryFailed();
                return;
            }
            AddHistoryLine(row, column);
        }
        ShowScore();
        if (CheckGameEnd(false)) {
            View.HideBusyCursor();
            return;
        }
        TPlayer& opponent = *player->Opponent();
        if (CountLegalMoves(opponent) > 0) {
            Block.SideToMove = opponent.Colour;
            KeepGame();
            View.DrawSideToMoveMarker();
        } else if (CountLegalMoves(*player) == 0) {
            CheckGameEnd(true);
            View.HideBusyCursor();
            return;
        } else {
            KeepGame();
            FollowPosition();
            ShowPassNotice(*player, opponent);
            if (Counter != game) {
                View.HideBusyCursor();
                return;
            }
        }
        FollowPosition();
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
    ForgetGame();
    FollowPosition();  // nothing to analyse in a finished game
    const bool whiteHuman = PlayerObjects[0] ? PlayerObjects[0]->IsHuman : Block.Player1IsHuman != 0;
    const bool blackHuman = PlayerObjects[1] ? PlayerObjects[1]->IsHuman : Block.Player2IsHuman != 0;
    UpdateStatistics(FilesFolder, Stats, Block.Cells, whiteHuman, blackHuman);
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
    if (!Block.GameStopped &&
        View.ShowMessage("Вы действительно начать новую игру?", "Подтверждение", MessageIcon::Question,
                         MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    // Nothing follows here, so a restart or the end needs no more care.
    static_cast<void>(StartNewGame(true));
}

void TGameController::PlayOpeningMove(int row, int column) {
    const CellValue mover = Block.SideToMove ? White : Black;
    const TMan player(mover, &Block.Cells);
    TUnshownMove unshown;
    PlayMove(player, row, column, unshown);
    AddHistoryLine(row, column);
    if (CountLegalMoves(Block.Cells, OpponentOf(mover)) > 0)
        Block.SideToMove = OpponentOf(mover);
}

bool TGameController::PlayFromHere() {
    if (!CreatePlayers())
        return false;
    Block.GameStopped = 0;
    MakeMove(-1, -1);
    return true;
}

void TGameController::RunCommand(std::function<void()> command) {
    if (IsWaiting()) {
        HeldCommands.push_back(std::move(command));
        return;
    }
    command();
    KeepGame();
    FollowPosition();
}

void TGameController::RunHeldCommands() {
    // One at a time: a held command may start a turn loop whose own pumps
    // run the next ones, in the order they came.
    while (!IsWaiting() && !HeldCommands.empty()) {
        const std::function<void()> command = std::move(HeldCommands.front());
        HeldCommands.pop_front();
        command();
        KeepGame();
        FollowPosition();
    }
}
