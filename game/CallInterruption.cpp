#include "game/CallInterruption.h"

#include "game/GameController.h"
#include "platform/ProgramFolder.h"

bool NewGameDuringCall(TGameController& game, TGameView& view) {
    // Only a call counts: the move pause ends by itself.
    if (!game.IsWaiting())
        return false;
    const TComp* busy = nullptr;
    TLibraryCall call = TLibraryCall::ComputerMove;
    for (const std::unique_ptr<TPlayer>& player : game.Players())
        if (player && !player->IsHuman && static_cast<const TComp&>(*player).IsInCall(call))
            busy = static_cast<const TComp*>(player.get());
    if (!busy)
        return false;
    const std::string library = busy->LibraryPath.substr(FolderOf(busy->LibraryPath).size());
    if (view.ShowMessage("Библиотека " + library + " ещё не ответила на вызов " + LibraryCallName(call) +
                             ". Остановить её и начать новую игру?",
                         "Подтверждение", MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes)
        return true;
    EndRunningCalls(game.Players());
    // Held until the failed call has stopped the game: then it starts
    // without a second question.
    game.RunCommand([&game] { game.N4Click(); });
    return true;
}

void EndCallsForClose(TGameController& game) { EndRunningCalls(game.Players()); }
