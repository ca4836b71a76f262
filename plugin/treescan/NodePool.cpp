/*
 * Hands out node blocks by advancing a carving position through aligned chunks, and counts the
 * live bytes of each chunk and of the whole pool. Free takes a chunk back for reuse only when its
 * count falls to zero. If that chunk is still being carved, Free rewinds the carving position to
 * the chunk's start; otherwise it lists the chunk in EmptyChunks, which NextChunk draws on before
 * taking a new chunk. Reset keeps every chunk but marks all of them empty, and Release hands them
 * back to the system.
 */
#include "plugin/treescan/NodePool.h"

#include <algorithm>
#include <cassert>
#include <new>

namespace treescan {

// A chunk count of at most MaxChunks - 1 keeps chunk index 2047 unused, so no NodeRef can equal
// NoNode. For example, a 5 MiB budget gives 2 chunks and a zero budget gives 1.
TNodePool::TNodePool(std::size_t budgetBytes)
    : MaxChunkCount(std::clamp<std::size_t>(budgetBytes / ChunkBytes, 1, MaxChunks - 1)) {}

void TNodePool::Free(NodeRef ref, int size) {
    assert(Nodes > 0 && Live >= std::size_t(size));
    Live -= std::size_t(size);
    --Nodes;
    const std::uint32_t chunk = ref >> ChunkShift;
    assert(ChunkLive[chunk] >= std::uint32_t(size));
    if ((ChunkLive[chunk] -= std::uint32_t(size)) != 0) return;
    // Top < End means the chunk is still being carved. A full current chunk takes the EmptyChunks
    // path like any other chunk.
    if (Top < End && chunk == Current)
        Top = chunk << ChunkShift;  // nothing live before the carving position
    else
        EmptyChunks.push_back(chunk);
}

// Carving goes on in a chunk emptied by frees, else in a new one while the
// budget allows. (A current chunk that empties is rewound in Free.)
bool TNodePool::NextChunk() {
    std::uint32_t next;
    if (!EmptyChunks.empty()) {
        next = EmptyChunks.back();
        EmptyChunks.pop_back();
    } else {
        if (Chunks.size() >= MaxChunkCount) return false;
        std::unique_ptr<std::uint8_t[], TChunkFree> chunk(
            static_cast<std::uint8_t*>(::operator new(ChunkBytes, std::align_val_t(ChunkBytes), std::nothrow)));
        if (!chunk) return false;
        next = std::uint32_t(Chunks.size());
        Base.push_back(chunk.get());
        Chunks.push_back(std::move(chunk));
        ChunkLive.push_back(0);
    }
    Current = next;
    // The chunk index sits in the high bits, so each carved offset is already its NodeRef.
    Top = next << ChunkShift;
    End = Top + std::uint32_t(ChunkBytes);
    return true;
}

void TNodePool::TChunkFree::operator()(std::uint8_t* chunk) const {
    ::operator delete(chunk, std::align_val_t(ChunkBytes));
}

void TNodePool::Reset() {
    Live = Nodes = 0;
    std::fill(ChunkLive.begin(), ChunkLive.end(), 0u);
    EmptyChunks.clear();
    // Chunks are pushed in descending order so that back() gives chunk 0 first.
    for (std::uint32_t chunk = std::uint32_t(Chunks.size()); chunk-- > 0;) EmptyChunks.push_back(chunk);
    Current = 0;
    // Top == End == 0 makes the next Allocate call NextChunk.
    Top = End = 0;
}

void TNodePool::Release() {
    Chunks.clear();
    Base.clear();
    ChunkLive.clear();
    Reset();
}

}  // namespace treescan
