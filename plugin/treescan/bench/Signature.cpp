// treescan-bench: builds plies 0 to 9 from the start position on one
// thread and prints the nodes per ply (they must be the perft counts), the
// build speed and the bytes per node with the pool, the speed of the root
// choice over that tree, and the slowest pause acknowledged by the search
// thread while it builds up to ply 10.
#include "plugin/treescan/Evaluation.h"
#include "plugin/treescan/TreeWalk.h"
#include "plugin/treescan/Treescan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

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
    // The first build takes fresh memory from the system; later ones reuse
    // the pool's chunks, as the engine does after its first cuts.
    double cold = 0, warm = 1e9;
    for (int run = 0; run < 4; ++run) {
        tree.Restart(StartPosition(), White);
        const auto start = Clock::now();
        BuildPlies(tree, Depth);
        const double seconds = Seconds(Clock::now() - start);
        if (run == 0)
            cold = seconds;
        else
            warm = std::min(warm, seconds);
    }

    const std::vector<std::uint64_t> perDepth = tree.NodesPerDepth();
    std::uint64_t nodes = 0;
    std::printf("nodes per ply:");
    for (std::uint64_t n : perDepth) {
        std::printf(" %llu", static_cast<unsigned long long>(n));
        nodes += n;
    }
    std::printf("\ntotal %llu nodes\n", static_cast<unsigned long long>(nodes));
    // The published Othello perft counts, passes counted as plies.
    const std::vector<std::uint64_t> perft = {1, 4, 12, 56, 244, 1396, 8200, 55092, 390216, 3005288};
    if (perDepth != perft) {
        std::printf("signature differs from the perft counts\n");
        return 1;
    }
    std::printf("build plies 0-%d: %.2f M nodes/s (%.3f s) on a warm pool, %.2f M nodes/s (%.3f s) on fresh memory\n",
                Depth, double(nodes) / warm / 1e6, warm, double(nodes) / cold / 1e6, cold);
    std::printf("memory: %.1f bytes/node all told (pool %llu bytes), %.1f bytes/node in the nodes\n",
                double(tree.Pool().ReservedBytes()) / double(nodes),
                static_cast<unsigned long long>(tree.Pool().ReservedBytes()),
                double(tree.Pool().LiveBytes()) / double(nodes));

    double best = 1e9;
    std::array<std::uint8_t, MaxMoves> ties;
    int count = 0;
    for (int run = 0; run < 7; ++run) {
        const auto t = Clock::now();
        count = BestRootMoves(tree, ties);
        best = std::min(best, Seconds(Clock::now() - t));
    }
    std::printf("root choice: %.1f M nodes/s (%.4f s, %d best moves)\n", double(nodes) / best / 1e6, best, count);
    tree.FreeAll();
    std::fflush(stdout);

    // Pauses at random moments while the search thread builds up to ply 10
    // from the start, in a pool large enough for all of it.
    TTreescan engine({0, 0, 0}, MaxMemoryBudgetMiB * MiB, 1);
    std::uint8_t board[64];
    StartPosition().ToBoard(board);
    engine.InitBoard(Black, board);
    engine.StartGame(White);
    std::mt19937 random(2);
    std::vector<double> waits;
    while (engine.DepthAhead() < 10 && !engine.Parked() && !engine.SearchDone()) {
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
        const auto t = Clock::now();
        Clock::time_point held;
        engine.Inspect([&](const TGameTree&) { held = Clock::now(); });
        waits.push_back(Seconds(held - t));
    }
    std::sort(waits.begin(), waits.end());
    const auto late = std::count_if(waits.begin(), waits.end(), [](double w) { return w > 0.005; });
    std::printf("pause acknowledged within %.3f ms at worst, %.3f ms at the 99.9th percentile, %zu of %zu over 5 ms "
                "(while building plies up to %d)\n",
                waits.back() * 1e3, waits[waits.size() * 999 / 1000] * 1e3, std::size_t(late), waits.size(),
                engine.DepthAhead());
    engine.EndGame();
}
