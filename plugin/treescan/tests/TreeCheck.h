#pragma once
// Checks a held tree against positions built afresh by the oracle: every
// node's bytes, which references are set (exactly those the pass state
// calls for), and that the pool holds no node or byte beyond those reached
// and those cut off but not yet freed.

#include "plugin/treescan/GameTree.h"

#include <cstdint>
#include <string>

namespace treescan::testing {

struct TreeReport {
    std::uint64_t Nodes = 0, Bytes = 0;
    std::string Fault;  // empty when the tree is sound
};

TreeReport CheckTree(const TGameTree& tree);

// Runs passes to completion without pausing, until depth plies below the
// root are built or nothing is left to build.
void BuildPlies(TGameTree& tree, int depth);

}  // namespace treescan::testing
