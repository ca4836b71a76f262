// The rule operations on typical positions: the move list (run for every
// hint refresh and every turn) and a move with its flips.

#include "game/Player.h"
#include "game/Rules.h"

#include <benchmark/benchmark.h>

namespace {

struct TQuiet : TMoveObserver {
    void DrawDisc(int, int) override {}
    void MovePause() override {}
};

// A middle-game position with Black to move.
Board MiddleGame() {
    const char* rows[8] = {"..BBB...", "..WBW...", ".WWWBB..", "BBWWWB..",
                           ".BWBWW..", "..WWBB..", "...W....", "........"};
    Board board = EmptyBoard();
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            board[CellIndex(r, c)] = rows[r][c] == 'W' ? White : rows[r][c] == 'B' ? Black : Empty;
    return board;
}

void ListLegalMovesStart(benchmark::State& state) {
    Board board = StartPosition();
    TMan player(White, &board);
    int rows[64], columns[64];
    for (auto _ : state)
        benchmark::DoNotOptimize(ListLegalMoves(player, rows, columns, true));
}
BENCHMARK(ListLegalMovesStart);

void ListLegalMovesMiddleGame(benchmark::State& state) {
    Board board = MiddleGame();
    TMan player(Black, &board);
    int rows[64], columns[64];
    for (auto _ : state)
        benchmark::DoNotOptimize(ListLegalMoves(player, rows, columns, true));
}
BENCHMARK(ListLegalMovesMiddleGame);

void PlayMoveMiddleGame(benchmark::State& state) {
    const Board start = MiddleGame();
    Board board = start;
    TMan player(Black, &board);
    TQuiet quiet;
    for (auto _ : state) {
        board = start;
        PlayMove(player, 4, 0, quiet);
        benchmark::DoNotOptimize(board);
    }
}
BENCHMARK(PlayMoveMiddleGame);

}  // namespace
