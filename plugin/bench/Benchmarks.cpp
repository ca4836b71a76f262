// Google Benchmark cases of the hot paths: move generation, node building,
// a deepening pass and the root choice.
#include "plugin/Evaluation.h"
#include "plugin/TreeWalk.h"
#include "plugin/Treescan.h"

#include <benchmark/benchmark.h>

using namespace treescan;

namespace {

// Deepens the tree one ply per ExtendTree call until it reaches depth plies past the root. The
// pause check never asks to stop, and any result other than Complete ends the loop silently, so
// the tree may be shallower than asked.
void BuildPlies(TGameTree& tree, int depth) {
    const auto noPause = [] { return false; };
    while (tree.DepthBound - tree.RootPly < depth && ExtendTree(tree, noPause) == TGameTree::TWalk::Complete)
        ++tree.DepthBound;
}

void LegalMovesAndFlips(benchmark::State& state) {
    const Position start = StartPosition();
    for (auto _ : state) {
        Bits moves = LegalMoves(start.Discs[White], start.Discs[Black]);
        Bits all = 0;
        // Each move square is taken lowest first: countr_zero finds it and moves &= moves - 1
        // clears it. For example, 0b1010 yields square 1, then square 3.
        for (; moves; moves &= moves - 1) all |= Flips(std::countr_zero(moves), start.Discs[White], start.Discs[Black]);
        benchmark::DoNotOptimize(all);
    }
}
BENCHMARK(LegalMovesAndFlips);

void BuildTree(benchmark::State& state) {
    const int depth = int(state.range(0));
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        // A fresh tree in each iteration times a whole build from the start position; nodes keeps
        // the last iteration's count.
        TGameTree tree(DefaultMemoryBudget);
        tree.Restart(StartPosition(), White);
        BuildPlies(tree, depth);
        nodes = tree.Pool().LiveNodes();
        state.counters["bytes/node"] = double(tree.Pool().ReservedBytes()) / double(nodes);
    }
    // This rate multiplies nodes by the iteration count and divides by the elapsed time, giving
    // nodes built per second.
    state.counters["nodes/s"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BuildTree)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond);

void RootChoice(benchmark::State& state) {
    // The tree is built once, outside the timed loop, so only BestRootMoves is measured; ties
    // receives the best moves.
    TGameTree tree(DefaultMemoryBudget);
    tree.Restart(StartPosition(), White);
    BuildPlies(tree, int(state.range(0)));
    std::array<std::uint8_t, MaxMoves> ties;
    for (auto _ : state) benchmark::DoNotOptimize(BestRootMoves(tree, ties));
    state.counters["nodes/s"] =
        benchmark::Counter(double(tree.Pool().LiveNodes()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(RootChoice)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
