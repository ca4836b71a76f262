// treescan-aging [budget MiB] [moves]: a game's worth of cuts on the tree
// store, as the engine makes them. Before every move the tree is deepened
// until the pool runs out of room (as the search thread does with the
// thinking time it gets), a move is played and the tree cut back. At every
// move the tree is also copied into a fresh pool in build order (the layout
// a tree built afresh has), and the root choice and the cut are timed on
// both: the aged pool against the compact one. The machine's load shows in
// single figures, so the root choice is timed best of three.
#include "plugin/treescan/Evaluation.h"
#include "plugin/treescan/TreeWalk.h"
#include "plugin/treescan/Treescan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

using namespace treescan;
using Clock = std::chrono::steady_clock;

namespace {

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

NodeRef Clone(const TGameTree& from, TGameTree& to, NodeRef ref) {
    std::uint8_t* node = from.At(ref);
    const int size = StoredNodeBytes(node);
    const NodeRef copy = to.Pool().Allocate(size);
    if (copy != NoNode) std::memcpy(to.At(copy), node, std::size_t(size));
    return copy;
}

// Gives the nodes depth levels below node (in the copy) copies of their
// children, side by side, in the order of the walk; their references
// still lead into the source. False when the copy's pool is full.
bool CopyLevel(const TGameTree& from, TGameTree& to, NodeRef node, int depth) {
    std::uint8_t* p = to.At(node);
    const auto copyChild = [&](std::uint8_t* at) {
        const NodeRef child = LoadRef(at);
        if (child == NoNode) return true;
        if (depth > 0) return CopyLevel(from, to, child, depth - 1);
        const NodeRef copy = Clone(from, to, child);
        StoreRef(at, copy);
        return copy != NoNode;
    };
    if (MoveCount(p) == 0) return copyChild(p + 1);
    for (TRecordWalk walk(p); !walk.AtEnd(); walk.Next())
        if (!copyChild(walk.Record())) return false;
    return true;
}

// The tree in a fresh pool, level by level as the passes build it.
bool CopyCompact(const TGameTree& from, TGameTree& to) {
    to.Drop();
    to.WorkBoard = from.WorkBoard;
    to.RootPly = from.RootPly.load();
    to.DepthBound = from.DepthBound.load();
    to.ResumeCursors = from.ResumeCursors;
    to.CursorsReset = from.CursorsReset;
    to.RootFinished = from.RootFinished;
    to.RootNode = Clone(from, to, from.RootNode);
    if (to.RootNode == NoNode) return false;
    const std::size_t levels = from.NodesPerDepth().size();
    for (std::size_t depth = 0; depth + 1 < levels; ++depth)
        if (!CopyLevel(from, to, to.RootNode, int(depth))) return false;
    return true;
}

// Deepens the tree until the pool has no room left or nothing is left to
// build, as the search thread does: cut-off nodes are freed first, and a
// pool out of room with more than half the budget free is rebuilt once.
int Deepen(TGameTree& tree, int& rebuilds) {
    const auto noPause = [] { return false; };
    while (tree.FreeCutOff(std::size_t(-1))) {
    }
    bool rebuilt = false;
    while (tree.BoundReachable()) {
        const TGameTree::TWalk walk = ExtendTree(tree, noPause);
        if (walk == TGameTree::TWalk::Complete) {
            ++tree.DepthBound;
            continue;
        }
        if (rebuilt || tree.Pool().LiveBytes() * 2 >= tree.Pool().Budget()) {
            tree.CursorsReset = false;  // the next walk resumes, as after a pause
            break;
        }
        tree.Rebuild();
        rebuilt = true;
        ++rebuilds;
    }
    return tree.DepthBound - tree.RootPly;
}

struct Timing {
    double Choice, Cut, Free;
};

// Times the root choice (best of three), the cut to move s (the host's
// part) and the freeing of what was cut off (the search thread's part).
Timing ChooseAndCut(TGameTree& tree, int s) {
    std::array<std::uint8_t, MaxMoves> ties;
    double choice = 1e9;
    for (int run = 0; run < 3; ++run) {
        const auto t = Clock::now();
        BestRootMoves(tree, ties);
        choice = std::min(choice, Milliseconds(Clock::now() - t));
    }
    auto t = Clock::now();
    ApplyMove(tree.WorkBoard, MoveOf(RecordAt(tree.At(tree.RootNode), s)), ColourOfPly(tree.RootPly));
    t = Clock::now();
    tree.AdvanceRoot(s);
    const double cut = Milliseconds(Clock::now() - t);
    t = Clock::now();
    while (tree.FreeCutOff(std::size_t(-1))) {
    }
    return {choice, cut, Milliseconds(Clock::now() - t)};
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t budget = (argc > 1 ? std::size_t(std::atoi(argv[1])) : DefaultMemoryBudget / MiB) * MiB;
    const int moves = argc > 2 ? std::atoi(argv[2]) : 60;
    TGameTree aged(budget), compact(budget);
    aged.Restart(StartPosition(), White);
    std::mt19937 random(7);
    int rebuilds = 0;
    double worstRatio = 0, agedTotal = 0, compactTotal = 0;
    std::printf("budget %zu MiB; times in ms, aged pool / compact copy\n", budget / MiB);
    std::printf("move depth    nodes    live%%   choice aged/compact    cut aged/compact   free aged/compact\n");
    for (int move = 1; move <= moves && !aged.RootFinished; ++move) {
        const int depth = Deepen(aged, rebuilds);
        if (!CopyCompact(aged, compact)) {
            std::printf("the compact copy does not fit\n");
            return 1;
        }
        if (aged.NodesPerDepth() != compact.NodesPerDepth()) {
            std::printf("the copy differs\n");
            return 1;
        }
        const std::size_t nodes = aged.Pool().LiveNodes();
        const double used = 100.0 * double(aged.Pool().LiveBytes()) / double(aged.Pool().ReservedBytes());
        const int s = int(random() % std::uint32_t(MoveCount(aged.At(aged.RootNode))));
        const Timing a = ChooseAndCut(aged, s), c = ChooseAndCut(compact, s);
        std::printf("%4d %5d %9zu %6.0f%%      %8.1f %8.1f    %7.2f %7.2f     %7.1f %7.1f\n", move, depth, nodes,
                    used, a.Choice, c.Choice, a.Cut, c.Cut, a.Free, c.Free);
        if (c.Choice > 5) worstRatio = std::max(worstRatio, a.Choice / c.Choice);
        agedTotal += a.Choice;
        compactTotal += c.Choice;
        std::fflush(stdout);
    }
    std::printf("root choice, all moves: %.0f ms aged, %.0f ms compact (%.2f); worst single ratio (over 5 ms): %.2f\n",
                agedTotal, compactTotal, agedTotal / compactTotal, worstRatio);
    std::printf("rebuilds after running out of room: %d\n", rebuilds);
}
