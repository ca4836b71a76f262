// Google Benchmark cases of the hot paths: move generation, node building,
// a deepening pass and the root choice.
#include "plugin/treescan/Evaluation.h"
#include "plugin/treescan/TreeWalk.h"
#include "plugin/treescan/Treescan.h"

#include <benchmark/benchmark.h>

using namespace treescan;

namespace {

void BuildPlies(TGameTree& tree, int depth) {
    const auto noPause = [] { return false; };
    while (tree.DepthBound - tree.RootPly < depth && ExtendTree(tree, noPause) == TGameTree::TWalk::Complete)
        ++tree.DepthBound;
}

// A middle-game position: twenty plies of the first legal move each.
Position MiddleGame(Colour& side) {
    Position position = StartPosition();
    side = White;
    for (int ply = 0; ply < 20; ++ply) {
        const Bits moves = LegalMoves(position.Discs[side], position.Discs[Other(side)]);
        if (moves) position = PlayAnyway(position, side, std::countr_zero(moves));
        side = Other(side);
    }
    return position;
}

void BuildNode(benchmark::State& state) {
    Colour side;
    TGameTree tree(TNodePool::ChunkBytes);
    tree.WorkBoard = MiddleGame(side);
    for (auto _ : state) {
        const NodeRef node = tree.BuildNode(side);
        benchmark::DoNotOptimize(node);
        tree.FreeNode(node);
    }
    state.counters["moves"] = MoveCount(tree.At(tree.BuildNode(side)));
}
BENCHMARK(BuildNode);

// The pool keeps its chunks from one build to the next, as in a game.
void BuildTree(benchmark::State& state) {
    const int depth = int(state.range(0));
    TGameTree tree(DefaultMemoryBudget);
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tree.Restart(StartPosition(), White);  // frees the last tree
        state.ResumeTiming();
        BuildPlies(tree, depth);
        nodes = tree.Pool().LiveNodes();
    }
    state.counters["bytes/node"] = double(tree.Pool().ReservedBytes()) / double(nodes);
    state.counters["nodes/s"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BuildTree)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond);

void RootChoice(benchmark::State& state) {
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
