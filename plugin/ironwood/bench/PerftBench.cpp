// ironwood-perft [--instructions baseline|popcnt|avx] [depth]: the leaf count
// from the start position at each depth up to depth (11 by default) on one
// thread, with the CPU time and the leaves per CPU second (on a shared
// machine the wall clock says little); exits 1 when a count differs from the
// published one. The instructions are the most the processor has unless
// asked for.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Perft.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

struct TInstructionsName {
    ironwood::TInstructions Instructions;
    const char* Name;
};

constexpr TInstructionsName Names[] = {{ironwood::TInstructions::PopcntAvx, "avx"},
                                       {ironwood::TInstructions::Popcnt, "popcnt"},
                                       {ironwood::TInstructions::Baseline, "baseline"}};

int Usage() {
    std::fprintf(stderr, "usage: ironwood-perft [--instructions baseline|popcnt|avx] [depth 1-20]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Passes counted as plies.
    static constexpr unsigned long long Published[] = {
        1, 4, 12, 56, 244, 1396, 8200, 55092, 390216, 3005288, 24571284, 212258800};
    constexpr int Known = int(sizeof Published / sizeof Published[0]) - 1;
    const TInstructionsName* chosen = nullptr;
    int depth = 11;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--instructions") == 0 && i + 1 < argc) {
            ++i;
            chosen = nullptr;
            for (const TInstructionsName& name : Names)
                if (std::strcmp(argv[i], name.Name) == 0)
                    chosen = &name;
            if (!chosen)
                return Usage();
            if (!ironwood::HasInstructions(chosen->Instructions)) {
                std::fprintf(stderr, "ironwood-perft: this processor has no %s instructions\n", chosen->Name);
                return 2;
            }
        } else {
            depth = std::atoi(argv[i]);
            if (depth < 1 || depth > 20)
                return Usage();
        }
    }
    if (!chosen)
        for (const TInstructionsName& name : Names)
            if (!chosen && ironwood::HasInstructions(name.Instructions))
                chosen = &name;
    std::printf("instructions: %s\n", chosen->Name);
    bool exact = true;
    for (int d = 1; d <= depth; ++d) {
        const std::clock_t start = std::clock();
        const std::uint64_t leaves = ironwood::Perft(ironwood::StartOwn, ironwood::StartOpp, d, chosen->Instructions);
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
        const bool known = d <= Known;
        const bool match = !known || leaves == Published[d];
        exact = exact && match;
        std::printf("depth %2d: %14llu leaves %9.3f s %8.1f M leaves/s%s\n", d, static_cast<unsigned long long>(leaves),
                    seconds, seconds > 0 ? double(leaves) / seconds / 1e6 : 0.0,
                    !known ? "" : match ? "" : "  WRONG");
    }
    return exact ? 0 : 1;
}
