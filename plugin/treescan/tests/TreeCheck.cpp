/*
 * Walks a held tree from its root while replaying the game with the oracle, so each node's stored
 * bytes are compared with a node built afresh from the same cells. Which child references must be
 * set depends on the depth bound, on where the node lies against the paused path that
 * ResumeCursors marks, and on passes. Cut-off nodes are counted afterwards, and the totals must
 * equal the pool's live nodes and bytes. Only the first fault is kept, and once one is set the
 * walk stops.
 */
#include "plugin/treescan/tests/TreeCheck.h"

#include "plugin/treescan/tests/Oracle.h"
#include "plugin/treescan/TreeWalk.h"

#include <sstream>

namespace treescan::testing {

namespace {

// Nodes before the paused path have been expanded one ply deeper than nodes on it or after it.
enum class Part { Before, OnPath, After };  // of the paused path

class TChecker {
public:
    explicit TChecker(const TGameTree& tree) : Tree(tree), Bound(tree.DepthBound) {}

    TreeReport Run() {
        if (Tree.RootNode != NoNode)
            Visit(Tree.RootNode, Tree.RootPly, oracle::ToCells(Tree.WorkBoard), Part::OnPath, Tree.RootFinished);
        for (const TGameTree::TCutOff& cut : Tree.CutOff()) CountCutOff(cut.Node, cut.Levels);
        // Skipped after a fault, because the walk stopped early and its counts are partial.
        if (Report.Fault.empty() &&
            (Report.Nodes != Tree.Pool().LiveNodes() || Report.Bytes != Tree.Pool().LiveBytes())) {
            Fail() << "pool holds " << Tree.Pool().LiveNodes() << " nodes / " << Tree.Pool().LiveBytes()
                   << " bytes, tree " << Report.Nodes << " / " << Report.Bytes;
            Report.Fault = Message.str();
        }
        return Report;
    }

private:
    std::ostringstream& Fail() {
        Message.str("");
        return Message;
    }

    void Visit(NodeRef ref, int ply, const oracle::Cells& cells, Part part, bool passChild) {
        if (!Report.Fault.empty()) return;
        std::uint8_t* node = Tree.At(ref);
        const std::vector<oracle::Move> moves = oracle::Moves(cells, ColourOfPly(ply));
        const oracle::NodeImage image = oracle::Node(moves);
        const int size = StoredNodeBytes(node);
        ++Report.Nodes;
        Report.Bytes += std::uint64_t(size);
        if (std::size_t(size) != image.Bytes.size()) return Note("size", ply, size);
        for (std::size_t i = 0; i < image.Bytes.size(); ++i)
            if (image.Defined[i] && node[i] != image.Bytes[i]) return Note("byte", ply, int(i));
        // With Bound 5, a node at ply 5 has children only if it lies before the path.
        const bool expanded = part == Part::Before ? ply <= Bound : ply < Bound;
        // A pass that answers a pass ends the game, so that node has no child even when it is
        // expanded.
        const bool terminal = passChild && MoveCount(node) == 0;
        if (MoveCount(node) == 0) {
            const NodeRef child = LoadRef(node + 1);
            if (terminal || !expanded) {
                if (child != NoNode) Note("pass-child set", ply, 0);
                return;
            }
            if (child == NoNode) return Note("pass-child missing", ply, 0);
            return Visit(child, ply + 1, cells, part, true);
        }
        // Index of the child on the path, read only while on it. Once ply reaches Bound the node
        // is not expanded, and the cursor goes unused.
        const int cursor = part == Part::OnPath && ply < Bound ? Tree.ResumeCursors[std::size_t(ply + 1)] : 0;
        for (TRecordWalk walk(node); !walk.AtEnd(); walk.Next()) {
            const NodeRef child = LoadRef(walk.Record());
            if (!expanded) {
                if (child != NoNode) return Note("child set", ply, walk.Index());
                continue;
            }
            if (child == NoNode) return Note("child missing", ply, walk.Index());
            const int i = walk.Index();
            // Children before the cursor take Before and those after it take After. Off the path,
            // every descendant keeps its parent's part.
            const Part next = part != Part::OnPath ? part : i < cursor ? Part::Before : i == cursor ? Part::OnPath : Part::After;
            // Record order must match the oracle's row-by-row move order, because moves[i] is
            // played for record i.
            Visit(child, ply + 1, oracle::Play(cells, moves[std::size_t(i)], ColourOfPly(ply)), next, false);
        }
    }

    // Nodes cut off and not yet freed are still the pool's.
    void CountCutOff(NodeRef ref, int levels) {
        std::uint8_t* node = Tree.At(ref);
        ++Report.Nodes;
        Report.Bytes += std::uint64_t(StoredNodeBytes(node));
        if (levels < 2) return;
        if (MoveCount(node) == 0) {
            const NodeRef child = LoadRef(node + 1);
            // A pass child with no moves gets levels 1, so it is counted but its own child is not
            // followed.
            return CountCutOff(child, MoveCount(Tree.At(child)) == 0 ? 1 : levels - 1);
        }
        for (TRecordWalk walk(node); !walk.AtEnd(); walk.Next()) CountCutOff(LoadRef(walk.Record()), levels - 1);
    }

    void Note(const char* what, int ply, int at) {
        Fail() << what << " at ply " << ply << " (" << at << "), root ply " << Tree.RootPly << ", bound " << Bound;
        Report.Fault = Message.str();
    }

    const TGameTree& Tree;
    const int Bound;
    TreeReport Report;
    std::ostringstream Message;
};

}  // namespace

TreeReport CheckTree(const TGameTree& tree) { return TChecker(tree).Run(); }

void BuildPlies(TGameTree& tree, int depth) {
    const auto noPause = [] { return false; };
    while (tree.DepthBound - tree.RootPly < depth && tree.BoundReachable()) {
        if (ExtendTree(tree, noPause) != TGameTree::TWalk::Complete) return;  // out of room
        ++tree.DepthBound;
    }
}

}  // namespace treescan::testing
