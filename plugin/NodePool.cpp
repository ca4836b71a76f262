/*
 * Hands out node blocks of exact sizes from 2 MiB chunks aligned to their size, within a fixed
 * chunk budget. Allocate tries the free list of that size, then the rest of the current chunk,
 * then a split of the smallest larger listed block, then the next chunk. Free only pushes the
 * block on its size's list, and each list is threaded through the free blocks themselves.
 */
#include "plugin/NodePool.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <new>

namespace treescan {

TNodePool::TNodePool(std::size_t budgetBytes)
    : MaxChunkCount(std::clamp<std::size_t>(budgetBytes / ChunkBytes, 1, MaxChunks - 1)) {
    FreeHeads.fill(NoNode);
}

NodeRef TNodePool::Allocate(int size) {
    assert(size >= PassNodeBytes && size <= MaxNodeBytes);
    NodeRef ref = Pop(size);
    if (ref == NoNode && Top + std::uint32_t(size) <= End) {
        ref = Top;
        Top += std::uint32_t(size);
    }
    if (ref == NoNode) ref = Split(size);
    if (ref == NoNode) ref = Carve(size);
    if (ref == NoNode) return NoNode;
    Live += std::size_t(size);
    ++Nodes;
    return ref;
}

void TNodePool::Free(NodeRef ref, int size) {
    assert(Nodes > 0 && Live >= std::size_t(size));
    Live -= std::size_t(size);
    --Nodes;
    Push(ref, size);
}

// Moves on to the next chunk, taking a new one while the budget allows.
NodeRef TNodePool::Carve(int size) {
    const std::size_t next = Chunks.empty() ? 0 : CurrentChunk + 1;
    if (next >= Chunks.size()) {
        if (Chunks.size() >= MaxChunkCount) return NoNode;
        std::unique_ptr<std::uint8_t[], TChunkFree> chunk(
            static_cast<std::uint8_t*>(::operator new(ChunkBytes, std::align_val_t(ChunkBytes), std::nothrow)));
        if (!chunk) return NoNode;
        Base.push_back(chunk.get());
        Chunks.push_back(std::move(chunk));
    }
    // The rest of the old chunk stays usable as a free block.
    if (End - Top >= std::uint32_t(PassNodeBytes)) Push(Top, int(std::min<std::uint32_t>(End - Top, MaxNodeBytes)));
    CurrentChunk = next;
    // A chunk's first ref is its index shifted by 21, so chunk 3 starts at 6291456.
    Top = std::uint32_t(next << ChunkShift);
    End = Top + std::uint32_t(ChunkBytes);
    const NodeRef ref = Top;
    Top += std::uint32_t(size);
    return ref;
}

NodeRef TNodePool::Split(int size) {
    // The smallest listed block that leaves a usable rest.
    for (int from = size + PassNodeBytes; from <= MaxNodeBytes;) {
        const int word = from / 64;
        // Only the first word needs the bits below from masked off; after it, from is a multiple
        // of 64 and whole words are taken.
        const std::uint64_t bits = FreeSizes[std::size_t(word)] & (~std::uint64_t{0} << (from % 64));
        if (bits) {
            const int bigger = word * 64 + std::countr_zero(bits);
            const NodeRef ref = Pop(bigger);
            Push(ref + std::uint32_t(size), bigger - size);
            return ref;
        }
        from = (word + 1) * 64;
    }
    return NoNode;
}

void TNodePool::Push(NodeRef ref, int size) {
    // The freed block's own bytes hold the link to the old head, so the lists need no memory of
    // their own.
    StoreRef(At(ref), FreeHeads[std::size_t(size)]);
    FreeHeads[std::size_t(size)] = ref;
    FreeSizes[std::size_t(size) / 64] |= std::uint64_t{1} << (size % 64);
}

NodeRef TNodePool::Pop(int size) {
    const NodeRef ref = FreeHeads[std::size_t(size)];
    if (ref == NoNode) return NoNode;
    FreeHeads[std::size_t(size)] = LoadRef(At(ref));
    if (FreeHeads[std::size_t(size)] == NoNode) FreeSizes[std::size_t(size) / 64] &= ~(std::uint64_t{1} << (size % 64));
    return ref;
}

void TNodePool::TChunkFree::operator()(std::uint8_t* chunk) const {
    ::operator delete(chunk, std::align_val_t(ChunkBytes));
}

void TNodePool::Reset() {
    assert(Nodes == 0);
    FreeHeads.fill(NoNode);
    FreeSizes.fill(0);
    Live = 0;
    CurrentChunk = 0;
    Top = End = 0;
    // Chunks are kept, and carving restarts at the first one, whose refs run from 0 to ChunkBytes.
    if (!Chunks.empty()) End = std::uint32_t(ChunkBytes);
}

void TNodePool::Release() {
    Reset();
    Chunks.clear();
    Base.clear();
    Top = End = 0;
}

}  // namespace treescan
