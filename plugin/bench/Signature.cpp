// treescan-bench: builds plies 0 to 9 from the start position on one
// thread and prints the nodes per ply (they must be the perft counts), the
// build speed and the bytes per node with the pool, the speed of the root
// choice over that tree, and the slowest pause acknowledged by the search
// thread while it builds up to ply 10.
#include "plugin/Evaluation.h"
#include "plugin/TreeWalk.h"
#include "plugin/Treescan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

using namespace treescan;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BuildPlies(TGameTree& tree, int depth) {
    const auto noPause = [] { return false; };
    while (tree.DepthBound - tree.RootPly < depth) {
        if (ExtendTree(tree, noPause) != TGameTree::TWalk::Complete) {
            std::printf("out of room at depth %d\n", tree.DepthBound - tree.RootPly);
            return;
        }
        ++tree.DepthBound;
    }
}

}  // namespace

int main() {
    constexpr int Depth = 9;
    TGameTree tree(DefaultMemoryBudget);
    tree.Restart(StartPosition(), White);
    const auto start = Clock::now();
    BuildPlies(tree, Depth);
    const double build = Seconds(Clock::now() - start);

    const std::vector<std::uint64_t> perDepth = tree.NodesPerDepth();
    std::uint64_t nodes = 0;
    std::printf("nodes per ply:");
    for (std::uint64_t n : perDepth) {
        std::printf(" %llu", static_cast<unsigned long long>(n));
        nodes += n;
    }
    std::printf("\ntotal %llu nodes\n", static_cast<unsigned long long>(nodes));
    std::printf("build plies 0-%d: %.2f M nodes/s (%.3f s); %.1f bytes/node with the pool (%.1f in nodes)\n", Depth,
                double(nodes) / build / 1e6, build, double(tree.Pool().ReservedBytes()) / double(nodes),
                double(tree.Pool().LiveBytes()) / double(nodes));

    double best = 1e9;
    std::array<std::uint8_t, MaxMoves> ties;
    int count = 0;
    for (int run = 0; run < 5; ++run) {
        const auto t = Clock::now();
        count = BestRootMoves(tree, ties);
        best = std::min(best, Seconds(Clock::now() - t));
    }
    std::printf("root choice: %.1f M nodes/s (%.4f s, %d best moves)\n", double(nodes) / best / 1e6, best, count);
    tree.FreeAll();

    // Pauses at random moments while the search thread builds up to ply 10.
    TTreescan engine({0, 0, 0, 0}, MaxMemoryBudgetMiB * MiB, 1);
    std::uint8_t board[64];
    StartPosition().ToBoard(board);
    engine.InitBoard(Black, board);
    engine.StartGame(White);
    std::mt19937 random(2);
    double worst = 0;
    int pauses = 0;
    while (engine.DepthAhead() < 10 && !engine.Parked() && !engine.SearchDone()) {
        const auto until = Clock::now() + std::chrono::microseconds(random() % 2000);
        while (Clock::now() < until) {
        }
        const auto t = Clock::now();
        Clock::time_point held;
        engine.Inspect([&](const TGameTree&) { held = Clock::now(); });
        worst = std::max(worst, Seconds(held - t));
        ++pauses;
    }
    std::fflush(stdout);
    std::printf("pause acknowledged within %.3f ms at worst (%d pauses while building plies up to %d)\n", worst * 1e3,
                pauses, engine.DepthAhead());
    engine.EndGame();
}
