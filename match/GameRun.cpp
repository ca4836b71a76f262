/*
 * Plays one game in the calling process. It makes a scratch folder and wires a controller to a
 * THeadlessView that writes to the sink. It then sets the libraries, plays the opening into the
 * history and runs the turn loop from there. After the players are released it may save the game,
 * sends the final "end" line with the disc counts and removes the folder.
 */
#include "match/GameRun.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace {

// The game's own program folder: the controller writes "stat.dat" there at
// the end of a game, and games running at once must not share it.
std::filesystem::path ScratchFolder(int number) {
    // With the clock reading in the name, two games of one number started at different ticks get
    // different folders.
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
        // The view asks the controller for the side to move, the history and the library paths.
        view.Controller = &game;
        TSettingsChoice players{false, false, false, game.Settings()};
        players.Settings.LibraryPath = setup.Libraries;
        players.Settings.MoveDelay = 0;
        game.ChangeSettings(players);
        game.SetInitialPosition();
        game.ResetHistory();
        for (const TSquare move : setup.OpeningMoves)
            game.PlayOpeningMove(move.Row, move.Column);
        view.BeginBinding();
        // An exception from the turn loop counts against the call under way, if any, and otherwise
        // voids the game.
        try {
            if (!game.PlayFromHere())
                sink.Event("void a library could not be bound");
        } catch (...) {
            view.ExceptionEscaped();
        }
        game.ReleasePlayers();
        unsigned white = 0, black = 0;
        game.CountDiscs(white, black);
        if (!setup.SavedGamePath.empty() && !game.SaveGameTo(setup.SavedGamePath))
            sink.Event("unsaved " + setup.SavedGamePath);
        // Sent last, after release and save; it is the line that marks the game as ended for the
        // record builder.
        sink.Event("end " + std::to_string(white) + " " + std::to_string(black));
    }
    std::filesystem::remove_all(folder, ignored);
}
