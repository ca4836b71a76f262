#pragma once
// The resumable walk of a deepening pass. The only pause point is the
// entry to a node with moves below the bound, so a pause waits at most for
// one node one ply above the bound to have all its children expanded. A
// paused walk unwinds completely, taking back every move, and leaves the
// move in progress at each ply of its path in ResumeCursors; the next walk
// goes straight back down that path.
//
// Paused is any callable answering whether a pause is requested; the search
// thread reads its flag, tests pause at chosen points.

#include "plugin/treescan/GameTree.h"

namespace treescan {

template <typename Paused>
class TTreeWalk {
public:
    using TWalk = TGameTree::TWalk;

    TTreeWalk(TGameTree& tree, const Paused& paused) : Tree(tree), IsPaused(paused), Bound(tree.DepthBound) {}

    TWalk Run() {
        if (Tree.RootNode == NoNode || Tree.RootFinished) return TWalk::Complete;  // nothing left to build
        return Extend(Tree.RootNode, Tree.RootPly);
    }

private:
    TWalk Extend(NodeRef node, int ply) {
        std::uint8_t* p = Tree.At(node);
        if (ply == Bound) return Expand(p, ply);
        if (MoveCount(p) == 0) {
            const NodeRef child = LoadRef(p + 1);
            if (MoveCount(Tree.At(child)) == 0) return TWalk::Complete;  // the game ends there
            return Extend(child, ply + 1);
        }
        if (IsPaused()) return TWalk::Paused;
        const Colour mover = ColourOfPly(ply);
        std::uint8_t& cursor = Tree.ResumeCursors[std::size_t(ply + 1)];
        TRecordWalk walk(p);
        walk.SkipTo(cursor);
        for (; !walk.AtEnd(); walk.Next()) {
            const std::uint8_t* record = walk.Record();
            const TMove move = MoveOf(record);
            ApplyMove(Tree.WorkBoard, move, mover);
            const TWalk result = Extend(LoadRef(record), ply + 1);
            TakeBackMove(Tree.WorkBoard, move, mover);
            if (result != TWalk::Complete) {
                cursor = std::uint8_t(walk.Index());
                return result;
            }
        }
        if (!Tree.CursorsReset) {
            Tree.ResumeCursors.fill(0);
            Tree.CursorsReset = true;
        }
        return TWalk::Complete;
    }

    // Builds the children of a node at the bound. When the pool runs out of
    // room halfway, the children built so far are freed again, so the node
    // is either expanded or not at all.
    TWalk Expand(std::uint8_t* node, int ply) {
        const Colour mover = ColourOfPly(ply), next = Other(mover);
        if (MoveCount(node) == 0) {
            const NodeRef child = Tree.BuildNode(next);
            if (child == NoNode) return TWalk::OutOfRoom;
            StoreRef(node + 1, child);
            return TWalk::Complete;
        }
        const Bits own = Tree.WorkBoard.Discs[mover], opp = Tree.WorkBoard.Discs[next];
        for (TRecordWalk walk(node); !walk.AtEnd(); walk.Next()) {
            std::uint8_t* record = walk.Record();
            const TMove move = MoveOf(record);
            const NodeRef child = Tree.BuildNode(opp & ~move.Flips, own | move.Square | move.Flips);
            if (child == NoNode) {
                for (TRecordWalk undo(node); undo.Index() < walk.Index(); undo.Next()) {
                    Tree.FreeNode(LoadRef(undo.Record()));
                    StoreRef(undo.Record(), NoNode);
                }
                return TWalk::OutOfRoom;
            }
            StoreRef(record, child);
        }
        return TWalk::Complete;
    }

    TGameTree& Tree;
    const Paused& IsPaused;
    const int Bound;
};

// One walk of the current pass: Complete when it has built the children of
// every node at the bound, else Paused or OutOfRoom with the cursors set.
template <typename Paused>
TGameTree::TWalk ExtendTree(TGameTree& tree, const Paused& paused) {
    return TTreeWalk<Paused>(tree, paused).Run();
}

}  // namespace treescan
