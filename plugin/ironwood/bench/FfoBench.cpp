// ironwood-ffo [--limit SECONDS] [--hash MB] [--threads N] [--weights FILE|none] FILE [FROM [TO]]:
// solves the positions of an FFO-style file exactly on N threads (1 by
// default) and prints, per position, the move and score found against the
// file's, the nodes (all threads'), the CPU time (all threads'), the wall
// time and the nodes per CPU second, then the sums. Positions are numbered from
// the first number in the file name ("ffo-40-59.obf": the first is #40), else
// from 1; FROM and TO pick a range of those numbers. A position that runs
// past the limit (60 s of CPU time by default, all threads together) is
// stopped and reported as such. The solver orders its moves high in the tree by the weights file
// given (the one built into the libraries by default; "none" for the
// mobility ordering alone). Exits 1 when a finished position's score or move differs from the
// file's.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Endgame.h"
#include "plugin/ironwood/PatternWeights.h"
#include "plugin/ironwood/bench/CpuWatchdog.h"
#include "plugin/ironwood/bench/FfoFile.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace ironwood;
using namespace ironwood::bench;

int main(int argc, char** argv) {
    double limit = 60;
    std::size_t hashMb = 32;
    int threads = 1;
    std::string weightsPath = IRONWOOD_WEIGHTS_FILE;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--limit" && i + 1 < argc)
            limit = std::atof(argv[++i]);
        else if (arg == "--hash" && i + 1 < argc)
            hashMb = std::size_t(std::atol(argv[++i]));
        else if (arg == "--threads" && i + 1 < argc)
            threads = std::atoi(argv[++i]);
        else if (arg == "--weights" && i + 1 < argc)
            weightsPath = argv[++i];
        else
            rest.push_back(arg);
    }
    if (rest.empty() || rest.size() > 3 || limit <= 0 || threads < 1 || threads > 64) {
        std::fprintf(stderr,
                     "usage: ironwood-ffo [--limit SECONDS] [--hash MB] [--threads N] [--weights FILE|none] FILE "
                     "[FROM [TO]]\n");
        return 2;
    }
    const int base = FirstNumberIn(rest[0]);
    const int from = rest.size() > 1 ? std::atoi(rest[1].c_str()) : base;
    const int to = rest.size() > 2 ? std::atoi(rest[2].c_str()) : rest.size() > 1 ? from : 1 << 30;
    std::vector<TFfoPosition> positions;
    std::string error;
    if (!ReadFfoFile(rest[0], from, to, positions, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }

    TEndgameSolver solver(hashMb << 20, threads);
    TPatternWeights weights;
    if (weightsPath != "none") {
        if (!weights.LoadFile(weightsPath, error)) {
            std::fprintf(stderr, "ironwood-ffo: %s\n", error.c_str());
            return 2;
        }
        solver.UseWeights(&weights);
    }
    std::atomic<bool> stop{false};
    TWatchdog watchdog(stop);
    std::printf("  #  empties  move  score  file        nodes    cpu s   wall s   M nodes/s\n");
    std::fflush(stdout);
    bool allRight = true;
    std::uint64_t totalNodes = 0;
    double totalSeconds = 0, totalWall = 0;
    for (const TFfoPosition& p : positions) {
        solver.Clear();
        stop = false;
        watchdog.Arm(limit);
        const double start = CpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        const TEndgameResult result = solver.Solve(p.Own, p.Opp, -64, 64, &stop);
        const double seconds = CpuSeconds() - start;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        totalWall += wall;
        watchdog.Disarm();
        totalNodes += result.Nodes;
        totalSeconds += seconds;
        const int empties = 64 - PopCount(p.Own | p.Opp);
        if (result.Aborted) {
            std::printf("%3d  %7d  stopped at %.0f s   %+4d %12llu %8.2f %8.2f %11.2f\n", p.Number, empties, limit,
                        p.Score, static_cast<unsigned long long>(result.Nodes), seconds, wall,
                        seconds > 0 ? double(result.Nodes) / seconds / 1e6 : 0.0);
            std::fflush(stdout);
            continue;
        }
        bool moveRight = false;
        for (int square : p.BestSquares)
            moveRight = moveRight || square == result.BestSquare;
        const bool right = moveRight && result.Score == p.Score;
        allRight = allRight && right;
        std::printf("%3d  %7d  %4s  %+5d  %+4d %12llu %8.2f %8.2f %11.2f%s\n", p.Number, empties,
                    SquareName(result.BestSquare), result.Score, p.Score, static_cast<unsigned long long>(result.Nodes),
                    seconds, wall,
                    seconds > 0 ? double(result.Nodes) / seconds / 1e6 : 0.0, right ? "" : "  WRONG");
        std::fflush(stdout);
    }
    std::printf("total %llu nodes, %.2f s CPU, %.2f s wall, %.2f M nodes/s of CPU, %d thread%s\n",
                static_cast<unsigned long long>(totalNodes), totalSeconds, totalWall,
                totalSeconds > 0 ? double(totalNodes) / totalSeconds / 1e6 : 0.0, threads, threads == 1 ? "" : "s");
    return allRight ? 0 : 1;
}
