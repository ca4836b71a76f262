// The exact solver on several threads: the scores of one thread, for the
// whole window and null ones, with a move that reaches them, on a table it
// keeps from solve to solve; and a stop from another thread ending every
// thread, the table left sound for the next solve.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Endgame.h"
#include "plugin/ironwood/PatternWeights.h"
#include "plugin/ironwood/bench/FfoFile.h"
#include "plugin/ironwood/tests/RandomPlay.h"
#include "plugin/ironwood/tests/RepositoryWeights.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ironwood {
namespace {

struct TCase {
    std::string Name;
    std::uint64_t Own = 0, Opp = 0;
    // The moves' exact scores where known (the FFO positions'): a score from
    // the file instead of a solve of its own, to keep the test short.
    std::vector<std::pair<int, int>> Known;
};

// Seeded random play down to 14-18 empties, then FFO #40 (20 empties) and
// #42 (22): the selective pass and the fitted ordering run from 18 up.
std::vector<TCase> Cases() {
    std::vector<TCase> cases;
    std::mt19937_64 random(1418);
    for (int empties : {14, 15, 16, 17, 18, 18}) {
        test::TRandomPosition p = test::RandomPosition(random, empties);
        if (!LegalMoves(p.Own, p.Opp))
            std::swap(p.Own, p.Opp);
        cases.push_back({"random, " + std::to_string(empties) + " empties", p.Own, p.Opp, {}});
    }
    const std::pair<const char*, const char*> ffo[] = {
        {"#40", "O--OOOOX-OOOOOOXOOXXOOOXOOXOOOXXOOOOOOXX---OOOOX----O--X-------- X; A2:+38; C7:+36; D8:+34; "
                "C1:+30; B1:+30; G7:+28; D7:+28; C6:+28; F7:+26; A6:+24;"},
        {"#42", "--OOO-------XX-OOOOOOXOO-OOOOXOOX-OOOXXO---OOXOO---OOOXO--OOOO-- X; G2:+6; A4:+0; C6:-2; "
                "C7:-4; C2:-4; D2:-6; B5:-8; B2:-10; B6:-10;"},
    };
    for (auto [name, line] : ffo) {
        bench::TFfoPosition p;
        EXPECT_TRUE(bench::ParseLine(line, p)) << line;
        TCase c{std::string("FFO ") + name, p.Own, p.Opp, {}};
        for (const char* at = std::strchr(line, ';'); at && at[1]; at = std::strchr(at + 1, ';')) {
            const std::string move(at + 2, 2);
            c.Known.push_back({ParseSquare(move.c_str()), std::atoi(at + 5)});
        }
        cases.push_back(c);
    }
    return cases;
}

// The score after move, by one thread within a null window around want:
// want itself when the move reaches it.
int AfterMove(const TCase& c, int square, int want) {
    for (auto [known, score] : c.Known)
        if (known == square)
            return score;
    const std::uint64_t own = c.Own, opp = c.Opp;
    TEndgameSolver alone(1 << 20);
    alone.UseWeights(&RepositoryWeights());
    if (square == PassSquare)
        return -alone.Solve(opp, own, -want - 1, -want + 1).Score;
    const std::uint64_t flips = Flips(own, opp, square);
    return -alone.Solve(opp ^ flips, own | flips | SquareBit(square), -want - 1, -want + 1).Score;
}

TEST(EndgameTeam, EveryThreadCountGivesTheScoresOfOne) {
    const std::vector<TCase> cases = Cases();
    std::vector<int> exact;
    {
        TEndgameSolver alone(8 << 20);
        alone.UseWeights(&RepositoryWeights());
        for (const TCase& c : cases) {
            if (!c.Known.empty()) {
                exact.push_back(c.Known[0].second);
                continue;
            }
            const TEndgameResult result = alone.Solve(c.Own, c.Opp);
            ASSERT_FALSE(result.Aborted) << c.Name;
            exact.push_back(result.Score);
        }
    }
    for (int threads : {2, 4}) {
        // One solver for every case, as a game keeps it: later solves meet
        // what earlier ones left in the table.
        TEndgameSolver solver(8 << 20, threads);
        solver.UseWeights(&RepositoryWeights());
        ASSERT_EQ(solver.Threads(), threads);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const TCase& c = cases[i];
            const int e = exact[i];
            SCOPED_TRACE(c.Name + ", " + std::to_string(threads) + " threads, exact " + std::to_string(e));
            // #42 only around a draw: its other windows would double the
            // test's time under the sanitizers.
            const bool drawOnly = c.Name == "FFO #42";
            if (!drawOnly) {
                const TEndgameResult full = solver.Solve(c.Own, c.Opp);
                ASSERT_FALSE(full.Aborted);
                EXPECT_EQ(full.Score, e);
                ASSERT_TRUE(full.BestSquare >= 0 && full.BestSquare < 64 &&
                            (LegalMoves(c.Own, c.Opp) & SquareBit(full.BestSquare)))
                    << SquareName(full.BestSquare);
                EXPECT_EQ(AfterMove(c, full.BestSquare, e), e) << SquareName(full.BestSquare);
            }
            // Around the score, and around a draw as level 5 asks first.
            for (auto [alpha, beta] : {std::pair{e - 1, e + 1}, std::pair{-1, 1}}) {
                if (drawOnly && alpha != -1)
                    continue;
                const TEndgameResult null = solver.Solve(c.Own, c.Opp, alpha, beta);
                ASSERT_FALSE(null.Aborted);
                const std::string window = std::to_string(alpha) + ".." + std::to_string(beta);
                if (e >= beta) {
                    EXPECT_GE(null.Score, beta) << window;
                    EXPECT_LE(null.Score, e) << window;
                    EXPECT_GE(AfterMove(c, null.BestSquare, beta), beta) << window;
                } else if (e <= alpha) {
                    EXPECT_LE(null.Score, alpha) << window;
                    EXPECT_GE(null.Score, e) << window;
                } else {
                    EXPECT_EQ(null.Score, e) << window;
                    EXPECT_EQ(AfterMove(c, null.BestSquare, e), e) << window;
                }
            }
        }
    }
}

// The process's threads are counted on Linux, but not under ThreadSanitizer,
// whose runtime starts a background thread of its own whenever it chooses.
#if defined(__linux__) && !defined(__SANITIZE_THREAD__)
#define IRONWOOD_COUNTS_THREADS 1
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#undef IRONWOOD_COUNTS_THREADS
#endif
#endif
#endif

#if defined(IRONWOOD_COUNTS_THREADS)
int ThreadsOfProcess() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    return -1;
}
#endif

// 30 empties would take hours: only the stop ends the solve. It comes once
// the solve has had a fifth of a second of CPU time (all its threads' and the
// stopper's together), so the helpers are at work by then.
TEST(EndgameTeam, AStopFromAnotherThreadEndsEveryThread) {
    std::mt19937_64 random(30);
    test::TRandomPosition deep = test::RandomPosition(random, 30);
    if (!LegalMoves(deep.Own, deep.Opp))
        std::swap(deep.Own, deep.Opp);
    const std::vector<TCase> cases = Cases();
    const TCase& small = cases[3];
    int smallExact = 0;
    {
        TEndgameSolver alone(1 << 20);
        smallExact = alone.Solve(small.Own, small.Opp).Score;
    }
#if defined(IRONWOOD_COUNTS_THREADS)
    const int threadsBefore = ThreadsOfProcess();
#endif
    TEndgameSolver solver(4 << 20, 4);
    for (const TPatternWeights* weights : {static_cast<const TPatternWeights*>(nullptr), &RepositoryWeights()}) {
        solver.UseWeights(weights);
        std::atomic<bool> stop{false}, solving{false};
        std::thread stopper([&] {
            while (!solving)
                std::this_thread::yield();
            const std::clock_t start = std::clock();
            while (std::clock() - start < CLOCKS_PER_SEC / 5)
                std::this_thread::yield();
            stop = true;
        });
        solving = true;
        const TEndgameResult result = solver.Solve(deep.Own, deep.Opp, -64, 64, &stop);
        stopper.join();
        EXPECT_TRUE(result.Aborted);
        EXPECT_EQ(result.BestSquare, NoSquare);
        EXPECT_GT(result.Nodes, 0u);
#if defined(IRONWOOD_COUNTS_THREADS)
        EXPECT_EQ(ThreadsOfProcess(), threadsBefore) << "a helper outlived the solve";
#endif
        // A stop raised before the call, too, and what the stopped solves
        // left in the table must not change a later score.
        const std::atomic<bool> raised{true};
        EXPECT_TRUE(solver.Solve(small.Own, small.Opp, -64, 64, &raised).Aborted);
        EXPECT_EQ(solver.Solve(small.Own, small.Opp).Score, smallExact);
    }
}

}  // namespace
}  // namespace ironwood
