#pragma once
// The store of tree nodes. Nodes are packed byte blocks of exactly their
// size (5 bytes and up, no header), carved from 2 MiB chunks, so that a
// NodeRef of 32 bits addresses any of them: chunk index in the high 11
// bits, byte offset in the low 21. (Huge pages were tried for the chunks:
// faster on the whole, but a fault on a fresh one stalls the search thread
// for milliseconds, past the pause a host call may wait for.)
//
// Blocks are only ever carved in order, never fitted into holes: the nodes
// lie in the order they were built, which is the order every walk reads
// them (siblings side by side, each subtree's part of a level in one run),
// however often the tree has been cut. Each chunk counts its live bytes;
// a chunk whose last block is freed is carved afresh. A freed block inside
// a chunk that still holds live ones stays unused until the chunk empties;
// cuts free whole runs of a level, so few chunks stay partly live. The pool
// never takes more chunks than its budget allows: an allocation that would
// pass it fails with NoNode.

#include "plugin/treescan/TreeNode.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace treescan {

class TNodePool {
public:
    static constexpr int ChunkShift = 21;
    static constexpr std::size_t ChunkBytes = std::size_t{1} << ChunkShift;
    static constexpr std::size_t MaxChunks = std::size_t{1} << (32 - ChunkShift);

    // budgetBytes is rounded down to whole chunks, at least one.
    explicit TNodePool(std::size_t budgetBytes);

    NodeRef Allocate(int size) {
        if (Top + std::uint32_t(size) > End && !NextChunk()) return NoNode;
        const NodeRef ref = Top;
        Top += std::uint32_t(size);
        ChunkLive[ref >> ChunkShift] += std::uint32_t(size);
        Live += std::size_t(size);
        ++Nodes;
        return ref;
    }
    void Free(NodeRef ref, int size);

    std::uint8_t* At(NodeRef ref) const { return Base[ref >> ChunkShift] + (ref & (ChunkBytes - 1)); }

    std::size_t LiveBytes() const { return Live; }      // held by nodes
    std::size_t LiveNodes() const { return Nodes; }
    std::size_t ReservedBytes() const { return Chunks.size() * ChunkBytes; }  // taken from the system
    std::size_t Budget() const { return MaxChunkCount * ChunkBytes; }

    // Forgets every node at once, live or not, and carves from the first
    // chunk again; the chunks stay taken.
    void Reset();
    // Forgets every node and gives every chunk back to the system.
    void Release();

private:
    bool NextChunk();

    std::size_t MaxChunkCount;
    struct TChunkFree {
        void operator()(std::uint8_t* chunk) const;
    };
    std::vector<std::unique_ptr<std::uint8_t[], TChunkFree>> Chunks;
    std::vector<std::uint8_t*> Base;          // Chunks' addresses, for At
    std::vector<std::uint32_t> ChunkLive;     // live bytes per chunk
    std::vector<std::uint32_t> EmptyChunks;   // taken chunks with nothing live, not the current one
    std::uint32_t Current = 0;                // the chunk being carved, when Top < End
    std::uint32_t Top = 0, End = 0;           // carving position inside it
    std::size_t Live = 0, Nodes = 0;
};

}  // namespace treescan
