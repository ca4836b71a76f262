/*
 * Builds the game tree's nodes into the node pool and frees or cuts them as the root moves on.
 * BuildNode writes a node's move records into scratch first, then allocates the exact size and
 * copies them in after a count and a table of record offsets. FreeAlongCursors, CutOffSubtree and
 * FreeCutOff share the CutOffs stack: the paused path is freed at once, while the subtrees beside
 * it are queued with their depth and freed in slices later. Rebuild, AdvanceRoot and SettleRoot
 * keep RootNode, RootPly and DepthBound consistent, and step past a root whose side must pass.
 */
#include "plugin/treescan/GameTree.h"

#include <cassert>
#include <cstring>

namespace treescan {

TGameTree::TGameTree(std::size_t budgetBytes) : Nodes(budgetBytes) {}

// The records are written to a scratch area first, as the node's size is
// known only with its flip lists.
NodeRef TGameTree::BuildNode(Bits own, Bits opp) {
    MovesByDirection byDirection;
    Bits moves = LegalMoves(own, opp, byDirection);
    // A position with no legal moves gets a pass node: a move count of zero and a reference to a
    // pass-child that is not built yet.
    if (!moves) {
        const NodeRef ref = Nodes.Allocate(PassNodeBytes);
        if (ref == NoNode) return NoNode;
        std::uint8_t* node = At(ref);
        node[0] = 0;
        StoreRef(node + 1, NoNode);
        return ref;
    }
    std::uint8_t* out = RecordScratch.data();
    int n = 0;
    for (; moves; moves &= moves - 1, ++n) {
        // Each turn takes the lowest set square; row and column are square >> 3 and square & 7, so
        // square 19 gives row 2, column 3.
        const int square = std::countr_zero(moves);
        StoreRef(out, NoNode);
        out[RecordRow] = std::uint8_t(square >> 3);
        out[RecordColumn] = std::uint8_t(square & 7);
        const int f = EmitFlips(square, DirectionsOf(square, byDirection), opp, out + RecordFlips);
        out[RecordFlipCount] = std::uint8_t(f);
        FlipCounts[std::size_t(n)] = std::uint8_t(f);
        // A record is its header plus two bytes, row and column, for each flipped disc.
        out += RecordHeaderBytes + 2 * f;
    }
    const unsigned first = FirstRecordIndex(n);
    const std::size_t records = std::size_t(out - RecordScratch.data());
    // The node is 2 * first bytes of count and offset table followed by the records; when the pool
    // is full nothing is allocated.
    const NodeRef ref = Nodes.Allocate(int(2 * first + records));
    if (ref == NoNode) return NoNode;
    std::uint8_t* node = At(ref);
    node[0] = std::uint8_t(n);
    // k counts two-byte units, so record i starts at byte 2 * k; it grows by the flip count plus
    // four per record, e.g. a record with 3 flips moves the next one 7 units on.
    for (unsigned i = 0, k = first; i < unsigned(n); k += FlipCounts[i] + 4u, ++i) node[1 + i] = std::uint8_t(k);
    std::memcpy(node + 2 * first, RecordScratch.data(), records);
    return ref;
}

void TGameTree::FreeAlongCursors(NodeRef node, int ply) {
    std::uint8_t* p = At(node);
    // levels is how many plies below this node have been built.
    const int levels = DepthBound - ply;
    if (levels > 0) {
        // A pass node's child is freed on its own when it cannot move either, since such a
        // terminal pass-child has no children; otherwise the path is followed through it.
        if (MoveCount(p) == 0) {
            const NodeRef child = LoadRef(p + 1);
            if (MoveCount(At(child)) == 0)
                FreeNode(child);
            else
                FreeAlongCursors(child, ply + 1);
        } else {
            // c is the move in progress one ply down: moves before it were built one level deeper
            // (levels + 1), later moves only to levels.
            const int c = ResumeCursors[std::size_t(ply + 1)];
            for (TRecordWalk walk(p); !walk.AtEnd(); walk.Next()) {
                const NodeRef child = LoadRef(walk.Record());
                if (walk.Index() == c)
                    FreeAlongCursors(child, ply + 1);
                else
                    CutOffSubtree(child, walk.Index() > c ? levels : levels + 1);
            }
        }
    }
    FreeNode(node);
}

void TGameTree::CutOffSubtree(NodeRef node, int levels) {
    // A subtree of one level is just its node and is freed at once; deeper ones wait on the stack.
    if (levels == 1)
        FreeNode(node);
    else
        CutOffs.push_back({node, levels});
}

// Depth first from the top of the stack: a node's children are stacked
// before it is freed, or freed at once when they are the last level.
bool TGameTree::FreeCutOff(std::size_t maxNodes) {
    // freed counts nodes, and a two-level step also counts each child it frees, so a slice can
    // stop a little past maxNodes.
    for (std::size_t freed = 0; !CutOffs.empty() && freed < maxNodes; ++freed) {
        const TCutOff top = CutOffs.back();
        CutOffs.pop_back();
        std::uint8_t* p = At(top.Node);
        if (top.Levels >= 2) {
            if (MoveCount(p) == 0) {
                const NodeRef child = LoadRef(p + 1);
                // A child that cannot move either is terminal and has no children, so it is queued
                // as a single level.
                CutOffs.push_back({child, MoveCount(At(child)) == 0 ? 1 : top.Levels - 1});
            } else if (top.Levels == 2) {
                for (TRecordWalk walk(p); !walk.AtEnd(); walk.Next(), ++freed) FreeNode(LoadRef(walk.Record()));
            } else {
                for (TRecordWalk walk(p); !walk.AtEnd(); walk.Next())
                    CutOffs.push_back({LoadRef(walk.Record()), top.Levels - 1});
            }
        }
        FreeNode(top.Node);
    }
    return !CutOffs.empty();
}

void TGameTree::FreeAll() {
    if (RootNode != NoNode) {
        if (RootFinished)
            FreeNode(RootNode);  // its own pass-child is never built
        else
            FreeAlongCursors(RootNode, RootPly);
        RootNode = NoNode;
    }
    // With an unlimited count one call empties the stack; the loop ends once it reports nothing
    // left.
    while (FreeCutOff(std::size_t(-1))) {
    }
}

void TGameTree::Drop() {
    RootNode = NoNode;
    CutOffs.clear();
    Nodes.Reset();
}

void TGameTree::Restart(const Position& position, Colour side) {
    WorkBoard = position;
    RootPly = side;
    Rebuild();
}

void TGameTree::Rebuild() {
    // Generation rises before anything is replaced, so a caller holding the old value sees the
    // change.
    ++Generation;
    Drop();
    ResumeCursors.fill(0);
    CursorsReset = true;
    RootFinished = false;
    // A DepthBound equal to RootPly means no children are built yet.
    DepthBound = RootPly.load();
    RootNode = BuildNode(ColourOfPly(RootPly));
    // An empty pool holds a root and its pass-child whatever the budget.
    [[maybe_unused]] const bool settled = RootNode != NoNode && SettleRoot();
    assert(settled);
}

bool TGameTree::SettleRoot() {
    std::uint8_t* root = At(RootNode);
    // Nothing needs settling when the root has moves or the game is already over.
    if (RootFinished || MoveCount(root) > 0) return true;
    const int ply = RootPly;
    // The pass-child is not built yet: building it is the whole pass at this bound, so the bound
    // moves one ply deeper.
    if (DepthBound == ply) {
        const NodeRef child = BuildNode(ColourOfPly(ply + 1));
        if (child == NoNode) return false;
        StoreRef(root + 1, child);
        DepthBound = ply + 1;  // that was the whole pass at this bound
    }
    const NodeRef child = LoadRef(root + 1);
    FreeNode(RootNode);
    RootNode = child;
    RootPly = ply + 1;
    // A pass-child that cannot move either means neither side can move.
    RootFinished = MoveCount(At(child)) == 0;
    return true;
}

void TGameTree::AdvanceRoot(int s) {
    const int rootPly = RootPly, bound = DepthBound;
    std::uint8_t* root = At(RootNode);
    if (bound == rootPly) {
        // The root's moves have no children yet (the search ran out of room
        // or was restarted): the new root is built here.
        FreeNode(RootNode);
        RootPly = rootPly + 1;
        DepthBound = rootPly + 1;
        ResumeCursors.fill(0);
        RootNode = BuildNode(ColourOfPly(rootPly + 1));
        // When the pool has no room for the new root, the tree is built again from an empty pool.
        if (RootNode == NoNode || !SettleRoot()) Rebuild();
        return;
    }
    const int levels = bound - rootPly;
    // c is the root move whose subtree the paused pass was working in.
    const int c = ResumeCursors[std::size_t(rootPly + 1)];
    RootPly = rootPly + 1;
    NodeRef kept = NoNode;
    for (TRecordWalk walk(root); !walk.AtEnd(); walk.Next()) {
        const int i = walk.Index();
        const NodeRef child = LoadRef(walk.Record());
        if (i == s)
            kept = child;
        else if (i == c)
            FreeAlongCursors(child, rootPly + 1);
        else
            CutOffSubtree(child, i > c ? levels : levels + 1);
    }
    // Cursors are indexed by ply, so they still describe the paused path when the played move is
    // the one in progress; otherwise that path is freed and they are cleared.
    if (s != c) ResumeCursors.fill(0);
    FreeNode(RootNode);
    RootNode = kept;
    // Played before the paused path, the kept subtree is already complete
    // one ply deeper: for the new root the pass is done.
    if (s < c) DepthBound = bound + 1;
    if (!SettleRoot()) Rebuild();
}

bool TGameTree::BoundReachable() const {
    // False with no root, at game over, or when the bound has reached the last ply that has a
    // cursor entry.
    if (RootNode == NoNode || RootFinished || DepthBound >= CursorCount - 1) return false;
    return Reachable(RootNode, RootPly, DepthBound);
}

bool TGameTree::Reachable(NodeRef node, int ply, int bound) const {
    if (ply == bound) return true;
    std::uint8_t* p = At(node);
    // Through a pass node the search goes on only if its child has moves; a terminal pass-child
    // ends the line short of the bound.
    if (MoveCount(p) == 0) {
        const NodeRef child = LoadRef(p + 1);
        return MoveCount(At(child)) != 0 && Reachable(child, ply + 1, bound);
    }
    for (TRecordWalk walk(p); !walk.AtEnd(); walk.Next())
        if (Reachable(LoadRef(walk.Record()), ply + 1, bound)) return true;
    return false;
}

std::vector<std::uint64_t> TGameTree::NodesPerDepth() const {
    std::vector<std::uint64_t> counts;
    // The lambda takes itself to recurse; children still at NoNode are skipped, so only built
    // nodes are counted.
    auto count = [&](auto&& self, NodeRef node, std::size_t depth) -> void {
        if (counts.size() <= depth) counts.resize(depth + 1);
        ++counts[depth];
        std::uint8_t* p = At(node);
        if (MoveCount(p) == 0) {
            if (const NodeRef child = LoadRef(p + 1); child != NoNode) self(self, child, depth + 1);
            return;
        }
        for (TRecordWalk walk(p); !walk.AtEnd(); walk.Next())
            if (const NodeRef child = LoadRef(walk.Record()); child != NoNode) self(self, child, depth + 1);
    };
    if (RootNode != NoNode) count(count, RootNode, 0);
    return counts;
}

}  // namespace treescan
