#include "match/GameRun.h"

#include "game/Rules.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace {

// The game's own program folder: the controller writes "stat.dat" there at
// the end of a game, and games running at once must not share it.
std::filesystem::path ScratchFolder(int number) {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    return std::filesystem::temp_directory_path() /
           ("flipfield-match-" + std::to_string(number) + "-" + std::to_string(stamp));
}

}  // namespace

void PlayGame(const TGameSetup& setup, TEventSink& sink) {
    std::error_code ignored;
    const std::filesystem::path folder = ScratchFolder(setup.Number);
    std::filesystem::create_directories(folder, ignored);
    {
        THeadlessView view(sink);
        TGameController game(view, (folder / "").string());
        view.Controller = &game;
        game.Settings.LibraryPath = setup.Libraries;
        game.Settings.MoveDelay = 0;
        game.BoardBlock.Player1IsHuman = game.BoardBlock.Player2IsHuman = 0;
        game.SetInitialPosition();
        game.ResetHistory();
        for (const TSquare move : setup.OpeningMoves) {
            const CellValue mover = game.BoardBlock.SideToMove ? White : Black;
            ApplyMove(game.BoardBlock.Cells, mover, move);
            game.AddHistoryLine(move.Row, move.Column);
            if (CountLegalMoves(game.BoardBlock.Cells, OpponentOf(mover)) > 0)
                game.BoardBlock.SideToMove = OpponentOf(mover);
        }
        view.BeginBinding();
        try {
            if (game.CreatePlayers()) {
                game.BoardBlock.GameStopped = 0;
                game.MakeMove(-1, -1);
            } else {
                sink.Event("void a library could not be bound");
            }
        } catch (...) {
            view.ExceptionEscaped();
        }
        game.ReleasePlayers();
        unsigned white = 0, black = 0;
        CountDiscs(game.BoardBlock.Cells, white, black);
        if (!setup.SavedGamePath.empty() && !game.SaveGameTo(setup.SavedGamePath))
            sink.Event("unsaved " + setup.SavedGamePath);
        sink.Event("end " + std::to_string(white) + " " + std::to_string(black));
    }
    std::filesystem::remove_all(folder, ignored);
}
