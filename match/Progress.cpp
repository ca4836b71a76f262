/*
 * Shows the progress of a running match. Start records the game count and the clock. Each GameDone
 * then either prints one plain line about the finished game with the running score, or, on a
 * terminal, redraws one bar with an estimate of the time left. Finish closes the bar's line.
 */
#include "match/Progress.h"

#include <string>

namespace {

std::string Duration(double seconds) {
    // Rounded to the nearest second: 3725.4 s gives "1h02m" and 125 s gives "2m05s", so seconds
    // are shown only below an hour.
    const long whole = long(seconds + 0.5);
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%ldh%02ldm", whole / 3600, whole / 60 % 60);
    else
        std::snprintf(text, sizeof text, "%ldm%02lds", whole / 60, whole % 60);
    return text;
}

// A win counts one point and a draw half a point.
double Points(const TLibraryResults& library) { return library.All.Wins + 0.5 * library.All.Draws; }

}  // namespace

void TProgress::Start(int games) {
    Games = games;
    Done = 0;
    Started = std::chrono::steady_clock::now();
}

void TProgress::GameDone(const TGameRecord& game, const TMatchResults& soFar) {
    ++Done;
    const TLibraryResults& a = soFar.Libraries[0];
    const TLibraryResults& b = soFar.Libraries[1];
    if (!Terminal) {
        const std::string& white = game.AWhite ? a.Name : b.Name;
        const std::string& black = game.AWhite ? b.Name : a.Name;
        // The reason is picked in order: a void game first, then a fault (the faulting side
        // loses), then the disc outcome, which is positive for White.
        std::string result = !game.Void.empty()          ? "no result: " + game.Void
                             : game.Fault != TFault::None ? std::string(game.FaultSide == White ? white : black) +
                                                               " loses by " + FaultName(game.Fault)
                             : game.Outcome() == 0        ? "draw"
                                                          : (game.Outcome() > 0 ? white : black) + " wins";
        std::fprintf(Out, "game %d (%d/%d done): %s (White) %u : %u %s (Black), %s; score %.1f : %.1f\n",
                     game.Number, Done, Games, white.c_str(), game.WhiteDiscs, game.BlackDiscs, black.c_str(), result.c_str(), Points(a),
                     Points(b));
        std::fflush(Out);
        return;
    }
    constexpr int Width = 30;
    // With 0 games a full bar is drawn instead of dividing by zero; with 12 games and 5 done,
    // 30*5/12 = 12 marks.
    const int filled = Games ? Width * Done / Games : Width;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - Started).count();
    // The mean time per finished game times the games remaining: 60 s for 5 of 12 games gives 12 s
    // * 7 = 84 s left.
    const double left = elapsed / Done * (Games - Done);
    // '\r' returns to the start of the line, so each call overwrites the bar drawn before it.
    std::fprintf(Out, "\r[%s%s] %d/%d  %s %.1f : %.1f %s  %s left ", std::string(filled, '#').c_str(),
                 std::string(Width - filled, '.').c_str(), Done, Games, a.Name.c_str(), Points(a), Points(b),
                 b.Name.c_str(), Duration(left).c_str());
    std::fflush(Out);
}

void TProgress::Finish() {
    // A newline is needed only when a bar was drawn, that is on a terminal after at least one
    // game.
    if (Terminal && Done > 0)
        std::fprintf(Out, "\n");
}
