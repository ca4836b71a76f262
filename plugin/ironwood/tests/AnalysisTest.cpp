// AnalysePosition of the built libraries, called as the host calls it: the
// exact scores of every move against a plain minimax over the rules written
// here (not the engine's), every legal move scored once in every report,
// the midgame steps the same on every call, and the host's stop flag, set
// from another thread, ending the call whatever it is doing (on two
// threads).
#include "board/Board.h"
#include "platform/SharedLibrary.h"
#include "plugin/FlipfieldPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const Modules[] = {IRONWOOD_MODULE_1, IRONWOOD_MODULE_2, IRONWOOD_MODULE_3, IRONWOOD_MODULE_4,
                               IRONWOOD_MODULE_5};

// --- The rules, as plainly as they can be written. ---

constexpr int Steps[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

// The discs colour turns over along one line from (row, column).
int LineFlips(const Board& board, CellValue colour, int row, int column, const int* step) {
    int r = row + step[0], c = column + step[1], n = 0;
    while (IsOnBoard(r, c) && board[std::size_t(CellIndex(r, c))] == OpponentOf(colour)) {
        r += step[0];
        c += step[1];
        ++n;
    }
    return n && IsOnBoard(r, c) && board[std::size_t(CellIndex(r, c))] == colour ? n : 0;
}

bool IsLegal(const Board& board, CellValue colour, int square) {
    if (board[std::size_t(square)] != Empty)
        return false;
    for (const auto& step : Steps)
        if (LineFlips(board, colour, square / 8, square % 8, step))
            return true;
    return false;
}

std::vector<int> MovesOf(const Board& board, CellValue colour) {
    std::vector<int> moves;
    for (int square = 0; square < 64; ++square)
        if (IsLegal(board, colour, square))
            moves.push_back(square);
    return moves;
}

Board Played(Board board, CellValue colour, int square) {
    const int row = square / 8, column = square % 8;
    for (const auto& step : Steps)
        for (int k = 1, n = LineFlips(board, colour, row, column, step); k <= n; ++k)
            board[std::size_t(CellIndex(row + k * step[0], column + k * step[1]))] = colour;
    board[std::size_t(square)] = colour;
    return board;
}

// The final disc difference for colour, to move, with best play by both;
// the empty squares go to the winner.
int Minimax(const Board& board, CellValue colour, bool passed = false) {
    const std::vector<int> moves = MovesOf(board, colour);
    if (moves.empty()) {
        if (!passed)
            return -Minimax(board, OpponentOf(colour), true);
        int own = 0, other = 0;
        for (CellValue cell : board)
            own += cell == colour, other += cell == OpponentOf(colour);
        const int empties = 64 - own - other;
        return own > other ? own - other + empties : own < other ? own - other - empties : 0;
    }
    int best = -64;
    for (int square : moves)
        best = std::max(best, -Minimax(Played(board, colour, square), OpponentOf(colour)));
    return best;
}

const std::uint8_t* Cells(const Board& board) { return reinterpret_cast<const std::uint8_t*>(board.data()); }

int EmptiesOf(const Board& board) { return int(std::count(board.begin(), board.end(), Empty)); }

// Rows of 'X' (the side to move), 'O' and '.'.
Board BoardFrom(const char* rows, CellValue toMove) {
    Board board = EmptyBoard();
    for (int cell = 0; cell < 64; ++cell)
        board[std::size_t(cell)] = rows[cell] == 'X' ? toMove : rows[cell] == 'O' ? OpponentOf(toMove) : Empty;
    return board;
}

// --- The export as the host calls it. ---

struct TAnalysisRun {
    std::vector<std::vector<FlipfieldMoveScore>> Reports;
    // Set in the report once a midgame step this deep has come.
    int StopAtDepth = 0;
    alignas(std::atomic_ref<std::int32_t>::required_alignment) std::int32_t Stop = 0;
    std::mutex Mutex;
    std::condition_variable Reported;

    void RaiseStop() { std::atomic_ref<std::int32_t>(Stop).store(1); }

    static void FLIPFIELD_CALL Report(void* context, const FlipfieldMoveScore* scores, int32_t count) {
        auto& run = *static_cast<TAnalysisRun*>(context);
        {
            std::lock_guard lock(run.Mutex);
            run.Reports.emplace_back(scores, scores + std::max(count, 0));
        }
        run.Reported.notify_all();
        if (run.StopAtDepth && count > 0 && !scores[0].exact && scores[0].depth >= run.StopAtDepth)
            run.RaiseStop();
    }
};

class Analysis : public testing::Test {
protected:
    // Small tables: quick to take and clear under the sanitizers; two
    // threads, whatever the machine has, so that the helpers are always
    // met. Read when a library is loaded.
    static void SetUpTestSuite() {
        setenv("IRONWOOD_HASH_MB", "4", 1);
        setenv("IRONWOOD_THREADS", "2", 1);
    }

    static AnalysePositionProc Load(TSharedLibrary& library, int level) {
        library = TSharedLibrary(Modules[level - 1]);
        EXPECT_TRUE(library.IsLoaded()) << Modules[level - 1];
        return library.Find<AnalysePositionProc>(FLIPFIELD_ANALYSE_POSITION);
    }

    // Every report scores each legal move once, best first, each depth and
    // flag in range; the board is left as it was.
    static void ExpectWellFormed(const TAnalysisRun& run, const Board& board, CellValue toMove) {
        std::vector<int> legal = MovesOf(board, toMove);
        for (std::size_t i = 0; i < run.Reports.size(); ++i) {
            const std::vector<FlipfieldMoveScore>& report = run.Reports[i];
            std::vector<int> squares;
            for (const FlipfieldMoveScore& move : report) {
                ASSERT_TRUE(IsOnBoard(move.row, move.column)) << "report " << i;
                squares.push_back(CellIndex(move.row, move.column));
                EXPECT_GE(move.score, -64);
                EXPECT_LE(move.score, 64);
                EXPECT_TRUE(move.exact == 0 || move.exact == 1);
                EXPECT_GE(move.depth, move.exact ? 0 : 1);
                if (move.exact) {
                    EXPECT_EQ(move.depth, EmptiesOf(board) - 1);
                }
            }
            std::sort(squares.begin(), squares.end());
            EXPECT_EQ(squares, legal) << "report " << i;
            EXPECT_TRUE(std::is_sorted(report.begin(), report.end(),
                                       [](const auto& a, const auto& b) { return a.score > b.score; }))
                << "report " << i << " is not best first";
        }
    }
};

TEST_F(Analysis, EveryMoveGetsItsExactScoreInEveryLibrary) {
    struct Case {
        const char* Name;
        Board Position;
        CellValue ToMove;
    };
    std::vector<Case> cases = {
        // Every move loses all the discs.
        {"all lose by 64",
         BoardFrom("OOOOOOO."
                   "OOOOOOO."
                   "OOOOOOOO"
                   "OOO.OOOO"
                   "OOOOOOOX"
                   "..OOOOOO"
                   "OOOO..OO"
                   "OOOOOOOO",
                   White),
         White},
        // Three of the ten moves leave the opponent without a reply.
        {"the reply is a pass",
         BoardFrom(".OOOO.O."
                   ".OOOOOOX"
                   "XOOXOOO."
                   ".OXXOXO."
                   ".OXXOOXX"
                   "XOXXXXXX"
                   ".OOOXXXX"
                   "XO.XXXXX",
                   Black),
         Black},
    };
    // Random games from the start, stopped at 6 to 9 empties.
    std::mt19937 random(2024);
    while (cases.size() < 12) {
        Board board = StartPosition();
        CellValue colour = White;
        const int stopAt = 6 + int(cases.size()) % 4;
        while (EmptiesOf(board) > stopAt) {
            std::vector<int> moves = MovesOf(board, colour);
            if (moves.empty()) {
                colour = OpponentOf(colour);
                moves = MovesOf(board, colour);
                if (moves.empty())
                    break;
            }
            board = Played(board, colour, moves[random() % moves.size()]);
            colour = OpponentOf(colour);
        }
        if (MovesOf(board, colour).empty())
            colour = OpponentOf(colour);
        if (!MovesOf(board, colour).empty())
            cases.push_back({"random", board, colour});
    }

    TSharedLibrary libraries[5];
    AnalysePositionProc analysers[5];
    for (int level = 1; level <= 5; ++level) {
        analysers[level - 1] = Load(libraries[level - 1], level);
        ASSERT_NE(analysers[level - 1], nullptr) << level;
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const int level = 1 + int(i % 5);
        SCOPED_TRACE(std::string(c.Name) + " position " + std::to_string(i) + ", Ironwood" + std::to_string(level));
        const AnalysePositionProc analyse = analysers[level - 1];
        const Board before = c.Position;
        TAnalysisRun run;
        analyse(Cells(c.Position), c.ToMove, &run.Stop, TAnalysisRun::Report, &run);
        EXPECT_EQ(c.Position, before);
        ASSERT_FALSE(run.Reports.empty());
        ExpectWellFormed(run, c.Position, c.ToMove);
        // It returned by itself: the last report holds every exact score.
        for (const FlipfieldMoveScore& move : run.Reports.back()) {
            const int square = CellIndex(move.row, move.column);
            EXPECT_EQ(move.exact, 1) << square;
            EXPECT_EQ(move.score, -Minimax(Played(c.Position, c.ToMove, square), OpponentOf(c.ToMove)))
                << "move " << move.row << "," << move.column;
        }
    }
}

// Depth by depth, the same scores every time: the analysis is stopped from
// its report once the depth is reached, and called again.
TEST_F(Analysis, MidgameStepsAreTheSameOnEveryCall) {
    std::mt19937 random(8);
    Board board = StartPosition();
    CellValue colour = White;
    for (int ply = 0; ply < 10; ++ply) {
        const std::vector<int> moves = MovesOf(board, colour);
        ASSERT_FALSE(moves.empty());
        board = Played(board, colour, moves[random() % moves.size()]);
        colour = OpponentOf(colour);
    }
    ASSERT_FALSE(MovesOf(board, colour).empty());
    constexpr int Depth = 6;
    TSharedLibrary library;
    const AnalysePositionProc analyse = Load(library, 5);
    ASSERT_NE(analyse, nullptr);
    std::vector<std::vector<FlipfieldMoveScore>> first;
    for (int call = 0; call < 2; ++call) {
        TAnalysisRun run;
        run.StopAtDepth = Depth;
        analyse(Cells(board), colour, &run.Stop, TAnalysisRun::Report, &run);
        ExpectWellFormed(run, board, colour);
        ASSERT_GE(run.Reports.size(), std::size_t(Depth));
        run.Reports.resize(Depth);
        for (int depth = 1; depth <= Depth; ++depth)
            for (const FlipfieldMoveScore& move : run.Reports[std::size_t(depth - 1)]) {
                EXPECT_EQ(move.depth, depth);
                EXPECT_EQ(move.exact, 0);
            }
        if (call == 0) {
            first = run.Reports;
            continue;
        }
        for (int depth = 1; depth <= Depth; ++depth)
            for (std::size_t i = 0; i < first[std::size_t(depth - 1)].size(); ++i) {
                const FlipfieldMoveScore& a = first[std::size_t(depth - 1)][i];
                const FlipfieldMoveScore& b = run.Reports[std::size_t(depth - 1)][i];
                EXPECT_TRUE(a.row == b.row && a.column == b.column && a.score == b.score)
                    << "depth " << depth << " place " << i;
            }
    }
}

// The host sets the flag from another thread: in the midgame steps (the
// start position is never solved), while the solver works (20 empties,
// once it has solved a move), and before the call.
TEST_F(Analysis, TheStopFlagFromAnotherThreadEndsTheCall) {
    std::mt19937 random(77);
    Board endgame = StartPosition();
    CellValue endgameColour = White;
    while (EmptiesOf(endgame) > 20 || MovesOf(endgame, endgameColour).size() < 3) {
        std::vector<int> moves = MovesOf(endgame, endgameColour);
        if (!moves.empty())
            endgame = Played(endgame, endgameColour, moves[random() % moves.size()]);
        endgameColour = OpponentOf(endgameColour);
        ASSERT_FALSE(MovesOf(endgame, White).empty() && MovesOf(endgame, Black).empty());
    }
    struct Case {
        const char* Name;
        Board Position;
        CellValue ToMove;
        enum { Before, AfterDepth2, AfterASolve } When;
    } cases[] = {
        {"midgame", StartPosition(), White, Case::AfterDepth2},
        {"solving", endgame, endgameColour, Case::AfterASolve},
        {"before the call", StartPosition(), White, Case::Before},
    };
    TSharedLibrary library;
    const AnalysePositionProc analyse = Load(library, 3);
    ASSERT_NE(analyse, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TAnalysisRun run;
        if (c.When == Case::Before)
            run.RaiseStop();
        std::atomic<bool> returned{false};
        std::thread call([&] {
            analyse(Cells(c.Position), c.ToMove, &run.Stop, TAnalysisRun::Report, &run);
            std::lock_guard lock(run.Mutex);
            returned = true;
            run.Reported.notify_all();
        });
        if (c.When != Case::Before) {
            std::unique_lock lock(run.Mutex);
            run.Reported.wait(lock, [&] {
                if (returned || run.Reports.empty())
                    return bool(returned);
                const std::vector<FlipfieldMoveScore>& last = run.Reports.back();
                return c.When == Case::AfterDepth2
                           ? last[0].depth >= 2
                           : std::any_of(last.begin(), last.end(), [](const auto& m) { return m.exact == 1; });
            });
            EXPECT_FALSE(returned) << "returned before the stop";
        }
        const auto stopped = std::chrono::steady_clock::now();
        run.RaiseStop();
        // Generous for loaded machines and sanitizers; the host allows 50 ms.
        while (!returned && std::chrono::steady_clock::now() - stopped < std::chrono::seconds(5))
            std::this_thread::yield();
        EXPECT_TRUE(returned) << "still running 5 s after the stop";
        call.join();
        ExpectWellFormed(run, c.Position, c.ToMove);
        if (c.When == Case::AfterASolve) {
            EXPECT_TRUE(std::any_of(run.Reports.back().begin(), run.Reports.back().end(),
                                    [](const auto& m) { return m.exact == 0; }))
                << "every move was solved before the stop came";
        }
    }
}

}  // namespace
