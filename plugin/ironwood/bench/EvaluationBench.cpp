// ironwood-evaluation-bench: the two evaluations side by side, as the
// search meets them at a leaf: a move played on the parent, then the
// child's score. The fitted one updates its pattern indices from the
// parent's; the hand-set one reads the bitboards afresh. Also a whole
// fixed-depth search with each, for the nodes a second that come of it.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Evaluation.h"
#include "plugin/ironwood/PatternWeights.h"
#include "plugin/ironwood/Search.h"
#include "plugin/ironwood/TranspositionTable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace ironwood {
namespace {

struct TLeaf {
    std::uint64_t Own, Opp;
    int Square;
    std::uint64_t Flipped;
};

// Midgame positions of random games (20 to 50 empties), each with one of
// its legal moves.
const std::vector<TLeaf>& Leaves() {
    static const std::vector<TLeaf> leaves = [] {
        std::vector<TLeaf> list;
        std::mt19937_64 random(1);
        while (list.size() < 4096) {
            std::uint64_t own = StartOwn, opp = StartOpp;
            const int stop = 20 + int(random() % 31);
            while (64 - PopCount(own | opp) > stop) {
                std::uint64_t moves = LegalMoves(own, opp);
                if (!moves)
                    break;
                for (int skip = int(random() % std::uint64_t(PopCount(moves))); skip > 0; --skip)
                    moves = WithoutFirst(moves);
                const int square = FirstSquare(moves);
                const std::uint64_t flipped = Flips(own, opp, square);
                const std::uint64_t next = opp & ~flipped;
                opp = own | flipped | SquareBit(square);
                own = next;
            }
            const std::uint64_t moves = LegalMoves(own, opp);
            if (moves)
                list.push_back({own, opp, FirstSquare(moves), Flips(own, opp, FirstSquare(moves))});
        }
        return list;
    }();
    return leaves;
}

const TPatternWeights& Weights() {
    static const TPatternWeights weights = [] {
        TPatternWeights w;
        std::string error;
        if (!w.LoadFile(IRONWOOD_WEIGHTS_FILE, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        return w;
    }();
    return weights;
}

void HandSetEvaluation(benchmark::State& state) {
    const std::vector<TLeaf>& leaves = Leaves();
    std::size_t i = 0;
    for (auto _ : state) {
        const TLeaf& leaf = leaves[i++ & 4095];
        benchmark::DoNotOptimize(Evaluate(leaf.Opp & ~leaf.Flipped, leaf.Own | leaf.Flipped | SquareBit(leaf.Square)));
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()));
}

void FittedEvaluationIncremental(benchmark::State& state) {
    const std::vector<TLeaf>& leaves = Leaves();
    std::vector<TPatternState> parents;
    for (const TLeaf& leaf : leaves)
        parents.push_back(PatternStateOf(leaf.Own, leaf.Opp, true));
    const TPatternWeights& weights = Weights();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ & 4095;
        const TLeaf& leaf = leaves[k];
        TPatternState child = parents[k];
        PlayOnPatterns(child, leaf.Square, leaf.Flipped);
        benchmark::DoNotOptimize(weights.Evaluate(child, 63 - PopCount(leaf.Own | leaf.Opp)));
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()));
}

void FittedEvaluationFromScratch(benchmark::State& state) {
    const std::vector<TLeaf>& leaves = Leaves();
    const TPatternWeights& weights = Weights();
    std::size_t i = 0;
    for (auto _ : state) {
        const TLeaf& leaf = leaves[i++ & 4095];
        benchmark::DoNotOptimize(
            weights.Evaluate(leaf.Opp & ~leaf.Flipped, leaf.Own | leaf.Flipped | SquareBit(leaf.Square)));
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()));
}

// Depth 6 from a few midgame positions; items are the search's nodes.
void Search6(benchmark::State& state, bool fitted) {
    const std::vector<TLeaf>& leaves = Leaves();
    TTranspositionTable table(std::size_t(16) << 20);
    TSearch search(table, fitted ? &Weights() : nullptr);
    std::int64_t nodes = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const TLeaf& leaf = leaves[(i++ * 97) & 4095];
        table.Clear();
        TSearchLimits limits;
        limits.MaxDepth = 6;
        nodes += std::int64_t(search.Run(leaf.Own, leaf.Opp, limits).Nodes);
    }
    state.SetItemsProcessed(nodes);
}

BENCHMARK(HandSetEvaluation);
BENCHMARK(FittedEvaluationIncremental);
BENCHMARK(FittedEvaluationFromScratch);
BENCHMARK_CAPTURE(Search6, HandSet, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search6, Fitted, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ironwood
