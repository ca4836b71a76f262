#include "game/Player.h"

#include "platform/ProgramFolder.h"

std::string PlayerLabel(bool isHuman, CellValue colour, const std::string& libraryPath) {
    std::string text = "Игрок " + std::to_string(2 - int(colour));
    if (isHuman)
        return text + " - Человек";
    return text + " - Компьютер. Библиотека: " + libraryPath.substr(FolderOf(libraryPath).size());
}

TPlayer::TPlayer(bool isHuman, CellValue colour, Board* board, const std::string& libraryPath)
    : IsHuman(isHuman), Colour(colour), BoardRef(board), Label(PlayerLabel(isHuman, colour, libraryPath)) {}

namespace {

// How long a library may take to end its game, and then its process to
// exit, before the process is ended: a player being freed never hangs the
// game.
constexpr int EndGameTimeLimit = 5000, ExitTimeLimit = 5000;

}  // namespace

TComp::TComp(CellValue colour, const std::string& libraryPath, Board* board, std::uint8_t sideToMove,
             TCallWaiter* waiter)
    : TPlayer(false, colour, board, libraryPath), LibraryPath(libraryPath), Waiter(waiter ? *waiter : Blocking) {
    Thread.Run(
        [this, colour, sideToMove] {
            Loaded = Process.Load(LibraryPath, true) == TLoadOutcome::Loaded;
            if (!Loaded)
                return;
            Exports = Process.Exports();
            if (!(Exports & ExportComputerMove) || !(Exports & ExportInitBoard))
                return;
            // A library that fails while it binds has failed to bind.
            TPlayerReply reply{};
            if (!Call(TLibraryCall::InitBoard, colour, 0, reply))
                return;
            if ((Exports & ExportStartGame) && !Call(TLibraryCall::StartGame, sideToMove, 0, reply))
                return;
            Bound = true;
        },
        Waiter);
}

TComp::~TComp() {
    Thread.Run(
        [this] {
            if (Loaded && (Exports & ExportEndGame)) {
                // A library that already failed may fail again; it goes all the same.
                const TCallDeadline deadline(Process, EndGameTimeLimit);
                TPlayerReply reply{};
                Call(TLibraryCall::EndGame, 0, 0, reply);
            }
            Process.Finish(ExitTimeLimit);
        },
        Waiter);
}

bool TComp::Call(TLibraryCall call, std::int32_t a, std::int32_t b, TPlayerReply& reply) {
    // The library sees the host's board as it is now, and again once the
    // call is over: whatever it wrote there meanwhile is undone.
    Process.SharedBoard() = *BoardRef;
    Running = std::uint32_t(call);
    const bool done = Process.Call(call, a, b, reply);
    Running = 0;
    Process.SharedBoard() = *BoardRef;
    return done;
}

bool TComp::ComputerMove(std::int32_t& row, std::int32_t& column) {
    TPlayerReply reply{};
    bool answered = false;
    Thread.Run([&] { answered = Call(TLibraryCall::ComputerMove, 0, 0, reply); }, Waiter);
    if (answered) {
        row = reply.A;
        column = reply.B;
    }
    return answered;
}

bool TComp::OpponentMove(int row, int column) {
    if (!HasOpponentMove())
        return true;
    TPlayerReply reply{};
    bool told = false;
    Thread.Run([&] { told = Call(TLibraryCall::OpponentMove, row, column, reply); }, Waiter);
    return told;
}

void TComp::BoardChanged() {
    // No call runs now (the caller waits for every one), so the player
    // thread does not touch the block meanwhile.
    if (Loaded)
        Process.SharedBoard() = *BoardRef;
}

void TComp::EndRunningCall() {
    if (Running != 0)
        Process.End();
}

bool TComp::IsInCall(TLibraryCall& call) const {
    const std::uint32_t running = Running;
    if (running == 0)
        return false;
    call = TLibraryCall(running);
    return true;
}

void EndRunningCalls(const std::array<std::unique_ptr<TPlayer>, 2>& players) {
    for (const std::unique_ptr<TPlayer>& player : players)
        if (player && !player->IsHuman)
            static_cast<TComp&>(*player).EndRunningCall();
}
