#pragma once
// The game tree from the current position: its nodes, the ply numbering,
// the cursors of a paused deepening pass, and the cuts made when a move is
// played. Built one ply deeper per pass by the search thread (TreeWalk.h)
// and cut by the host's calls while that thread is held (Treescan.h).
//
// Plies: the side to move at ply p is p & 1 (odd: White). RootNode sits at
// RootPly. Every node at a ply below DepthBound has its children built,
// apart from terminal pass-children; the pass in progress builds the
// children of the nodes at DepthBound. While a pass is paused, a node at ply
// p on the paused path with c = ResumeCursors[p + 1] has its moves before c
// built down to DepthBound + 1, move c in progress, the later moves down to
// DepthBound.

#include "plugin/treescan/NodePool.h"
#include "plugin/treescan/Position.h"
#include "plugin/treescan/TreeNode.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace treescan {

// A line of play holds at most 62 moves and 63 passes after a start ply of
// 0 or 1, so plies stay below 127 and each has a cursor entry.
constexpr int CursorCount = 128;

// A stored move as masks, to put on a position and take back.
struct TMove {
    Bits Square;
    Bits Flips;
};

inline TMove MoveOf(const std::uint8_t* record) {
    Bits flips = 0;
    const std::uint8_t* pair = record + RecordFlips;
    for (int j = 0; j < record[RecordFlipCount]; ++j, pair += 2) flips |= SquareBit(pair[0] * 8 + pair[1]);
    return {SquareBit(RecordSquare(record)), flips};
}
inline void ApplyMove(Position& board, TMove move, Colour mover) {
    board.Discs[mover] |= move.Square | move.Flips;
    board.Discs[Other(mover)] &= ~move.Flips;
}
// The flipped discs go back to the mover's opponent, the square is emptied.
inline void TakeBackMove(Position& board, TMove move, Colour mover) {
    board.Discs[Other(mover)] |= move.Flips;
    board.Discs[mover] &= ~(move.Square | move.Flips);
}

class TGameTree {
public:
    enum class TWalk : std::uint8_t { Complete, Paused, OutOfRoom };

    explicit TGameTree(std::size_t budgetBytes);
    TGameTree(const TGameTree&) = delete;
    TGameTree& operator=(const TGameTree&) = delete;

    // The position at the root whenever no walk is under way.
    Position WorkBoard;
    NodeRef RootNode = NoNode;
    // Written by the host only while the search thread is held; polled by
    // the host's waits while it runs.
    std::atomic<std::int32_t> RootPly{0};
    std::atomic<std::int32_t> DepthBound{0};
    std::array<std::uint8_t, CursorCount> ResumeCursors{};
    bool CursorsReset = true;
    // The root is a pass-child whose side cannot move either: game over.
    bool RootFinished = false;
    // Counts Rebuild calls, so that a caller can tell the tree was replaced.
    std::uint32_t Generation = 0;

    TNodePool& Pool() { return Nodes; }
    const TNodePool& Pool() const { return Nodes; }
    std::uint8_t* At(NodeRef ref) const { return Nodes.At(ref); }

    // A node for the position on WorkBoard with mover to move; NoNode when
    // the pool has no room for it.
    NodeRef BuildNode(Colour mover) { return BuildNode(WorkBoard.Discs[mover], WorkBoard.Discs[Other(mover)]); }
    // The same for the position of the discs own (to move) and opp.
    NodeRef BuildNode(Bits own, Bits opp);
    void FreeNode(NodeRef node) { Nodes.Free(node, StoredNodeBytes(At(node))); }
    // Frees the nodes on the paused path from node at ply; the subtrees
    // beside it are cut off (below).
    void FreeAlongCursors(NodeRef node, int ply);
    // Frees the tree and everything cut off, node by node.
    void FreeAll();
    // Forgets the tree and everything cut off at once, without reading a
    // node; the pool keeps its chunks.
    void Drop();

    // Subtrees cut off the tree, with their levels, waiting to be freed:
    // a cut takes as long as the root has moves, and the search thread
    // frees them in slices between its pause points.
    struct TCutOff {
        NodeRef Node;
        int Levels;
    };
    const std::vector<TCutOff>& CutOff() const { return CutOffs; }
    // Frees up to about maxNodes cut-off nodes; whether any are left.
    bool FreeCutOff(std::size_t maxNodes);

    // A tree of just the root for position with side to move.
    void Restart(const Position& position, Colour side);
    // The same root position and ply, the tree built again from an empty
    // pool.
    void Rebuild();
    // Cuts the tree back to the subtree of root move s, WorkBoard already
    // holding the move; steps over a pass that follows.
    void AdvanceRoot(int s);

    // Whether some line of play still reaches DepthBound.
    bool BoundReachable() const;

    // Built nodes by depth below the root, following the set references.
    std::vector<std::uint64_t> NodesPerDepth() const;

private:
    bool SettleRoot();
    bool Reachable(NodeRef node, int ply, int bound) const;

    void CutOffSubtree(NodeRef node, int levels);

    TNodePool Nodes;
    std::vector<TCutOff> CutOffs;  // a stack
    // The records of the node being built, with room for the flip writer's
    // overrun.
    std::array<std::uint8_t, MaxNodeBytes + 16> RecordScratch;
    std::array<std::uint8_t, MaxMoves> FlipCounts;
};

}  // namespace treescan
