#pragma once
// The packed byte layout of a game-tree node. Offsets are bytes from the
// start of the node; nothing is aligned beyond two bytes.
//
// TreeNode with n >= 1 moves, (2F + 9n + 2) bytes with the lowest bit
// cleared, F being the flips of all its moves together:
//   0          1  n, the number of legal moves of the side to move
//   1 .. n     1  k(i): the MoveRecord of move i starts at offset 2 * k(i)
//   1 + n      1  only when n is even: padding, never written or read
//   2 * k(0)      the n records, in the order the moves were found (square
//                 index ascending, that is row by row)
// k(0) = (n + 2) / 2 and k(i + 1) = k(i) + f(i) + 4. A k byte holds only the
// low byte of k, so records beyond offset 510 are still found: k is
// rebuilt from the byte steps, each of them below 256 (NextRecordIndex).
//
// MoveRecord, 8 + 2f bytes:
//   0  4  child: NodeRef of the position after the move; NoNode until the
//         node holding the record is expanded
//   4  1  row        5  1  column
//   6  1  f, the number of flipped squares
//   7  1  never written or read
//   8     the f flipped squares as (row, column) byte pairs, in flip order
//
// Pass node, 5 bytes: byte 0 is 0 (the side to move has no move), bytes
// 1-4 the NodeRef of its pass-child, the same position with the other side
// to move; NoNode until the pass node is expanded. A pass-child with no
// move of its own ends the game and is never expanded.
//
// A NodeRef is 4 bytes, as wide as the pointer it stands for in the layout:
// an address inside the node pool (see NodePool.h).

#include <cstdint>
#include <cstring>

namespace treescan {

using NodeRef = std::uint32_t;
constexpr NodeRef NoNode = 0xFFFFFFFFu;

constexpr int PassNodeBytes = 5;
constexpr int RecordHeaderBytes = 8;
// A disc is flipped by at most two moves per line through it, so F <= 8 *
// (63 - n) and a node never exceeds 1010 bytes.
constexpr int MaxNodeBytes = 1024;
constexpr int MaxMoves = 64;

constexpr int NodeBytes(int moves, int flips) {
    return moves == 0 ? PassNodeBytes : (2 * flips + 9 * moves + 2) & ~1;
}

inline NodeRef LoadRef(const std::uint8_t* at) {
    NodeRef ref;
    std::memcpy(&ref, at, sizeof ref);
    return ref;
}
inline void StoreRef(std::uint8_t* at, NodeRef ref) { std::memcpy(at, &ref, sizeof ref); }

inline int MoveCount(const std::uint8_t* node) { return node[0]; }

// Record field offsets.
constexpr int RecordRow = 4, RecordColumn = 5, RecordFlipCount = 6, RecordFlips = 8;

inline int RecordSquare(const std::uint8_t* record) { return record[RecordRow] * 8 + record[RecordColumn]; }

constexpr unsigned FirstRecordIndex(int moves) { return unsigned(moves + 2) / 2; }

// k(i + 1) from k(i), the node storing only low bytes.
inline unsigned NextRecordIndex(const std::uint8_t* node, int i, unsigned k) {
    return k + std::uint8_t(node[2 + i] - std::uint8_t(k));
}

// Walks the records of a node with moves in stored order.
class TRecordWalk {
public:
    explicit TRecordWalk(std::uint8_t* node) : Node(node), K(node[1]) {}
    std::uint8_t* Record() const { return Node + 2 * K; }
    int Index() const { return I; }
    bool AtEnd() const { return I >= Node[0]; }
    void Next() {
        if (++I < Node[0]) K = NextRecordIndex(Node, I - 1, K);
    }
    void SkipTo(int i) {
        while (I < i) Next();
    }

private:
    std::uint8_t* Node;
    unsigned K;
    int I = 0;
};

inline std::uint8_t* RecordAt(std::uint8_t* node, int i) {
    TRecordWalk walk(node);
    walk.SkipTo(i);
    return walk.Record();
}

// The size of a built node, read back from its bytes.
inline int StoredNodeBytes(std::uint8_t* node) {
    if (MoveCount(node) == 0) return PassNodeBytes;
    std::uint8_t* last = RecordAt(node, MoveCount(node) - 1);
    return int(last - node) + RecordHeaderBytes + 2 * last[RecordFlipCount];
}

}  // namespace treescan
