// ironwood-match: two plug-in libraries play each other through the game
// program's own players and rules, in pairs of games from the same random
// opening with the colours swapped, and the score, the discs and the time of
// every ComputerMove call are printed for the first library.
//
//   ironwood-match LIBRARY_A LIBRARY_B [GAMES] [OPENING_PLIES] [SEED]
//
// GAMES is rounded up to an even number (default 100), OPENING_PLIES random
// moves start each pair (default 6), SEED fixes the openings (default 1).
#include "game/Player.h"
#include "game/Rules.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Both overrides are empty, so PlayMove flips discs without drawing them or pausing, and whole
// games can run without a display.
struct TQuietObserver : TMoveObserver {
    void DrawDisc(int, int) override {}
    void MovePause() override {}
};

// The board and side to move after the random plies; both games of a pair start from this same
// value.
struct TOpening {
    Board Cells;
    CellValue Side;
};

// A random opening of plies moves from the start position.
TOpening RandomOpening(std::mt19937& random, int plies) {
    // White is taken to move first from the start position.
    TOpening opening{StartPosition(), White};
    for (int ply = 0; ply < plies; ++ply) {
        std::vector<int> squares;
        for (int cell = 0; cell < 64; ++cell)
            if (IsLegalMove(opening.Cells, opening.Side, cell / 8, cell % 8))
                squares.push_back(cell);
        // When the side to move has no legal move, the opening ends there instead of passing, so
        // plies is only an upper bound on its length.
        if (squares.empty())
            break;
        const int cell = squares[random() % squares.size()];
        // The TMan is built over opening.Cells, so PlayMove flips discs on the opening's own
        // board.
        TMan mover(opening.Side, &opening.Cells);
        TQuietObserver observer;
        PlayMove(mover, cell / 8, cell % 8, observer);
        opening.Side = OpponentOf(opening.Side);
    }
    return opening;
}

// Filled across every game of the match for one library, so the final percentiles cover all its
// calls.
struct TSideStats {
    std::vector<double> MoveSeconds;
    int Illegal = 0;
};

// Plays one game; returns first's disc margin (first plays firstColour).
int PlayGame(const TOpening& opening, const std::string& first, const std::string& second, CellValue firstColour,
             TSideStats& firstStats, TSideStats& secondStats) {
    Board board = opening.Cells;
    // Both engines share this one board, and each is given the side to move of the opening.
    TComp a(firstColour, first, &board, opening.Side);
    TComp b(OpponentOf(firstColour), second, &board, opening.Side);
    if (!a.IsBound() || !b.IsBound()) {
        std::fprintf(stderr, "cannot bind %s\n", !a.IsBound() ? first.c_str() : second.c_str());
        std::exit(2);
    }
    a.Opponent = &b;
    b.Opponent = &a;
    TQuietObserver observer;
    CellValue side = opening.Side;
    for (;;) {
        // A side with no move passes: the turn goes to the other side, and when neither can move
        // the game ends and the discs are counted.
        if (CountLegalMoves(board, side) == 0) {
            side = OpponentOf(side);
            if (CountLegalMoves(board, side) == 0)
                break;
        }
        TComp& mover = side == firstColour ? a : b;
        TSideStats& stats = side == firstColour ? firstStats : secondStats;
        // Both start at -1, so an answer that writes nothing is checked as (-1, -1).
        int32_t row = -1, column = -1;
        const Clock::time_point start = Clock::now();
        mover.ComputerMoveFn(&row, &column);
        // The time is taken before the legality check, so illegal answers count in the timings
        // too.
        stats.MoveSeconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        if (!IsLegalMove(board, side, row, column)) {
            // An illegal answer loses the game at once.
            ++stats.Illegal;
            // The margin is from first's view: -64 when first answered illegally, +64 when second
            // did.
            return side == firstColour ? -64 : 64;
        }
        PlayMove(mover, row, column, observer);
        side = OpponentOf(side);
    }
    unsigned white, black;
    CountDiscs(board, white, black);
    // Empty squares are not counted, so a game that ends with both sides stuck gives only the disc
    // difference. The sign is flipped when first plays Black.
    const int margin = int(white) - int(black);
    return firstColour == White ? margin : -margin;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(fraction * double(values.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s LIBRARY_A LIBRARY_B [GAMES] [OPENING_PLIES] [SEED]\n", argv[0]);
        return 2;
    }
    const std::string first = argv[1], second = argv[2];
    if (first == second) {
        std::fprintf(stderr, "the two sides need two library files\n");
        return 2;
    }
    // Adding one and halving rounds GAMES up to pairs: 7 gives 4 pairs (8 games), and the default
    // 101 gives 50. The max keeps at least one pair.
    const int pairs = (argc > 3 ? std::max(1, std::atoi(argv[3])) + 1 : 101) / 2;
    const int plies = argc > 4 ? std::max(0, std::atoi(argv[4])) : 6;
    // One generator serves the whole match, so each pair draws the next opening and the same seed
    // repeats every opening.
    std::mt19937 random(argc > 5 ? unsigned(std::atoi(argv[5])) : 1u);

    int wins = 0, draws = 0, losses = 0, discs = 0;
    TSideStats firstStats, secondStats;
    for (int pair = 0; pair < pairs; ++pair) {
        const TOpening opening = RandomOpening(random, plies);
        // A plays the same opening as White and then as Black, which cancels the opening's bias.
        for (CellValue colour : {White, Black}) {
            const int margin = PlayGame(opening, first, second, colour, firstStats, secondStats);
            wins += margin > 0;
            draws += margin == 0;
            losses += margin < 0;
            discs += margin;
            // Game numbers run 1 and 2 for pair 0, 3 and 4 for pair 1, and so on.
            std::printf("game %3d  %s  A as %s  margin %+3d   total %d-%d-%d\n", 2 * pair + (colour == Black) + 1,
                        margin > 0 ? "win " : margin < 0 ? "loss" : "draw", colour == White ? "White" : "Black",
                        margin, wins, draws, losses);
            std::fflush(stdout);
        }
    }
    const int games = 2 * pairs;
    std::printf("\nA: %s\nB: %s\n", first.c_str(), second.c_str());
    std::printf("games %d, openings of %d random plies in pairs\n", games, plies);
    // A draw counts as half a win: 60 wins and 10 draws in 100 games score 65 %.
    std::printf("A wins %d, draws %d, losses %d: score %.1f %%, mean margin %+.1f discs\n", wins, draws, losses,
                100.0 * (wins + 0.5 * draws) / games, double(discs) / games);
    for (const auto& [name, stats] : {std::pair{"A", &firstStats}, {"B", &secondStats}})
        std::printf("%s ComputerMove: %zu calls, median %.3f s, 90th percentile %.3f s, max %.3f s, illegal %d\n", name,
                    stats->MoveSeconds.size(), Percentile(stats->MoveSeconds, 0.5),
                    Percentile(stats->MoveSeconds, 0.9), Percentile(stats->MoveSeconds, 1.0), stats->Illegal);
    return 0;
}
