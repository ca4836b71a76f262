#pragma once
// The store of tree nodes. Nodes are packed byte blocks of exactly their
// size (5 bytes and up, no header), carved from 2 MiB chunks, so that a
// NodeRef of 32 bits addresses any of them: chunk index in the high 11
// bits, byte offset in the low 21. (Huge pages were tried for the chunks:
// faster on the whole, but a fault on a fresh one stalls the search thread
// for milliseconds, past the pause a host call may wait for.) Freed blocks wait on a list per size for
// reuse; a request with no block of its own size splits a larger one
// before a new chunk is taken. The pool never takes more chunks than its
// budget allows: an allocation that would pass it fails with NoNode.

#include "plugin/TreeNode.h"

#include <array>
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

    NodeRef Allocate(int size);
    void Free(NodeRef ref, int size);

    std::uint8_t* At(NodeRef ref) const { return Base[ref >> ChunkShift] + (ref & (ChunkBytes - 1)); }

    std::size_t LiveBytes() const { return Live; }      // held by nodes
    std::size_t LiveNodes() const { return Nodes; }
    std::size_t ReservedBytes() const { return Chunks.size() * ChunkBytes; }  // taken from the system
    std::size_t Budget() const { return MaxChunkCount * ChunkBytes; }

    // With no live node: forget the free lists and carve from the first
    // chunk again, which undoes all fragmentation.
    void Reset();
    // Gives every chunk back to the system; only with no live node.
    void Release();

private:
    NodeRef Carve(int size);
    NodeRef Split(int size);
    void Push(NodeRef ref, int size);
    NodeRef Pop(int size);

    std::size_t MaxChunkCount;
    struct TChunkFree {
        void operator()(std::uint8_t* chunk) const;
    };
    std::vector<std::unique_ptr<std::uint8_t[], TChunkFree>> Chunks;
    std::vector<std::uint8_t*> Base;  // Chunks' addresses, for At
    std::size_t CurrentChunk = 0;
    std::uint32_t Top = 0, End = 0;   // carving position inside the current chunk
    std::array<NodeRef, MaxNodeBytes + 1> FreeHeads;
    std::array<std::uint64_t, (MaxNodeBytes + 64) / 64> FreeSizes{};  // bit per non-empty list
    std::size_t Live = 0, Nodes = 0;
};

}  // namespace treescan
