// The game in progress kept on disk, and the interrupted games offered at
// start-up.

#include "game/GameController.h"

#include "storage/FileBytes.h"
#include "storage/RecoveryFile.h"

#include <utility>

namespace {

// More than any recovery file holds: the saved game, its 63 lines and two
// library paths of at most 4096 bytes.
constexpr std::size_t MaxRecoveryFileSize = 16384;

}  // namespace

void TGameController::KeepGameOnDisk(TFileWriter writer) {
    if (!writer)
        writer = [](const std::string& path, std::span<const std::uint8_t> bytes) { return ReplaceFile(path, bytes); };
    Recovery = std::make_unique<TRecovery>(FilesFolder, std::move(writer));
    KeepGame();
}

std::string TGameController::RecoveryFilePath() const {
    return Recovery && Recovery->IsKeeping() ? Recovery->Path() : std::string();
}

void TGameController::KeepGame() {
    if (!Recovery)
        return;
    // In progress as the close question sees it, and with a move in the list
    // (a start position holds nothing to lose).
    if (Block.GameStopped || !PlayerObjects[0] || !PlayerObjects[1] || Lines.size() <= 2) {
        Recovery->Clear();
        return;
    }
    RecoveredGame game;
    game.Game = CurrentGame();
    game.IsHuman = {PlayerObjects[0]->IsHuman, PlayerObjects[1]->IsHuman};
    game.LibraryPath = PlayerLibraries;
    game.ViewingHistory = Block.ViewingHistory != 0;
    game.HighlightedLine = Highlighted;
    std::vector<std::uint8_t> bytes;
    // A failed write changes nothing in the game: the file keeps the state
    // before, and the next change tries again.
    if (EncodeRecoveryFile(game, bytes))
        Recovery->Keep(bytes);
}

void TGameController::ForgetGame() {
    if (Recovery)
        Recovery->Clear();
}

TGameController::RestoreOutcome TGameController::OfferInterruptedGames() {
    for (TInterruptedGame& interrupted : Recovery->FindInterrupted()) {
        std::vector<std::uint8_t> bytes;
        RecoveredGame game;
        if (!ReadFileHead(interrupted.Path, MaxRecoveryFileSize, bytes) || !DecodeRecoveryFile(bytes, game)) {
            View.ShowMessage("Не удалось восстановить прерванную партию: файл восстановления повреждён", "Ошибка",
                             MessageIcon::Error, MessageButtons::Ok);
            TRecovery::Discard(interrupted);
            continue;
        }
        if (View.ShowMessage("Восстановить прерванную партию?", "Вопрос", MessageIcon::Question,
                             MessageButtons::YesNo) != MessageAnswer::Yes) {
            TRecovery::Discard(interrupted);
            continue;
        }
        return Restore(game, interrupted);
    }
    return RestoreOutcome::None;
}

TGameController::RestoreOutcome TGameController::Restore(RecoveredGame& game, TInterruptedGame& interrupted) {
    // The players of the interrupted game become the settings' players, as
    // the settings dialog would make them.
    for (int side = 0; side < 2; ++side)
        if (!game.IsHuman[side])
            Config.LibraryPath[side] = game.LibraryPath[side];
    Block.Player1IsHuman = game.IsHuman[0];
    Block.Player2IsHuman = game.IsHuman[1];
    TakeOver(std::move(game.Game));
    FollowPosition();
    Highlighted = game.HighlightedLine;
    DeletePlayers();
    if (!CreatePlayers()) {
        // The interrupted game stays on disk, offered again at the next start.
        View.HistoryChanged();
        return RunBindingFailure() == GameOutcome::Ending ? RestoreOutcome::Ending : RestoreOutcome::Restarted;
    }
    Block.GameStopped = 0;
    Block.ViewingHistory = game.ViewingHistory;
    View.HistoryChanged();
    RefreshHints();
    ShowScore();
    // Kept in this copy's own file before the old one goes, so that no
    // moment passes without the game on disk.
    KeepGame();
    TRecovery::Discard(interrupted);
    // A computer to move moves, once the window runs its event loop.
    if (!Block.ViewingHistory && !SideToMovePlayer()->IsHuman) {
        HeldCommands.push_back([this] {
            MakeMove(-1, -1);
            if (!View.IsTerminating() && !Block.GameStopped && HintsOn())
                ComputeHints();
            View.DrawBoard();
        });
        View.ScheduleHeldCommands();
    }
    return RestoreOutcome::Restored;
}
