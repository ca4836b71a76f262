// The window's start-up, its restart after a failed binding, and the close
// question.

#include "game/GameController.h"
#include "platform/ProgramFolder.h"
#include "storage/FileTypeRegistration.h"

GameOutcome TGameController::StartUp() {
    PrepareStartUp();
    if (const GameOutcome outcome = StartNewGame(false); outcome != GameOutcome::Ready)
        return outcome;  // a restart inside has already run every step below
    View.ApplyColours();
    // Saved games are registered to open in this program. Only a controller
    // whose program folder is the running program's does it: one kept in
    // another folder (a test's) must not point the desktop at its process.
    // An installed package has registered them for everyone already.
    if (const std::string program = ProgramPath();
        !program.empty() && FolderOf(program) == Folder && !SystemProvidesFileType(program))
        RegisterFileType(program);  // failures change nothing in the game
    // A game interrupted by a kill or a power loss comes first: when it is
    // restored, the saved game of the command line is not opened over it
    // (it stays on disk for "Загрузить игру").
    bool restored = false;
    if (Recovery && !RecoveryOffered) {
        RecoveryOffered = true;
        switch (OfferInterruptedGames()) {
        case RestoreOutcome::None: break;
        case RestoreOutcome::Restored: restored = true; break;
        case RestoreOutcome::Restarted: return GameOutcome::Restarted;
        case RestoreOutcome::Ending: return GameOutcome::Ending;
        }
    }
    if (!CommandLine.empty() && !restored) {
        switch (LoadGameFrom(CommandLine)) {
        case LoadOutcome::Loaded: break;
        case LoadOutcome::Failed:
            View.ShowMessage("Не удалось загрузить игру", "Ошибка", MessageIcon::Error, MessageButtons::Ok);
            break;
        case LoadOutcome::Restarted: return GameOutcome::Restarted;
        case LoadOutcome::Ending: return GameOutcome::Ending;
        }
    }
    KeepGame();
    FollowPosition();
    View.DrawBoard();
    return GameOutcome::Ready;
}

bool TGameController::FormCloseQuery() {
    const bool closes = CloseQuestion();
    // The program ends normally, whatever the answer was: its game, saved
    // or not, is not offered again.
    if (closes && Recovery)
        Recovery->Close();
    return closes;
}

bool TGameController::CloseQuestion() {
    // The settings are written whatever follows. Under a question they are
    // written once it is answered, so that the question comes at once and
    // not after the disk has synced the file.
    unsigned white, black;
    CountDiscs(white, black);
    // The program is ending on its own (a failed binding, a broken plug-in):
    // nobody is asked anything.
    if (View.IsTerminating() || Block.GameStopped || (white == 2 && black == 2)) {
        SaveSettingsNow();
        return true;
    }
    const MessageAnswer answer = View.ShowMessage("Хотите сохранить игру, чтобы потом продолжить её?", "Вопрос",
                                                  MessageIcon::Question, MessageButtons::YesNoCancel);
    SaveSettingsNow();
    switch (answer) {
    case MessageAnswer::Yes: return N14Click();
    case MessageAnswer::No: return true;
    case MessageAnswer::Ok:
    case MessageAnswer::Cancel: break;
    }
    return false;
}
