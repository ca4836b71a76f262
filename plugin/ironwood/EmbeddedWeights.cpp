#include "plugin/ironwood/EmbeddedWeights.h"

#ifndef IRONWOOD_WEIGHTS_FILE
#error "IRONWOOD_WEIGHTS_FILE names the weights file to build in"
#endif

// The assembler copies the file's bytes in: no multi-megabyte array for the
// compiler to parse. Read-only data, not exported.
#if defined(_WIN32)
#define IRONWOOD_DATA_SECTION ".section .rdata,\"dr\"\n"
#define IRONWOOD_LOCAL(name) ""
#else
#define IRONWOOD_DATA_SECTION ".section .rodata\n"
#define IRONWOOD_LOCAL(name) ".hidden " name "\n"
#endif

asm(IRONWOOD_DATA_SECTION
    ".balign 16\n"
    ".globl ironwood_weights_begin\n" IRONWOOD_LOCAL("ironwood_weights_begin")
    "ironwood_weights_begin:\n"
    ".incbin \"" IRONWOOD_WEIGHTS_FILE "\"\n"
    ".globl ironwood_weights_end\n" IRONWOOD_LOCAL("ironwood_weights_end")
    "ironwood_weights_end:\n"
    ".byte 0\n"
    ".text\n");

extern "C" {
extern const unsigned char ironwood_weights_begin[];
extern const unsigned char ironwood_weights_end[];
}

namespace ironwood {

const unsigned char* EmbeddedWeights() { return ironwood_weights_begin; }

std::size_t EmbeddedWeightsSize() { return std::size_t(ironwood_weights_end - ironwood_weights_begin); }

}  // namespace ironwood
