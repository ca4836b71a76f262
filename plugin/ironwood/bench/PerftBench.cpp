// ironwood-perft [depth]: the leaf count from the start position at each
// depth up to depth (11 by default) on one thread, with the CPU time and the
// leaves per CPU second (on a shared machine the wall clock says little); exits 1 when a count differs from the published one.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Perft.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    // Passes counted as plies.
    static constexpr unsigned long long Published[] = {
        1, 4, 12, 56, 244, 1396, 8200, 55092, 390216, 3005288, 24571284, 212258800};
    constexpr int Known = int(sizeof Published / sizeof Published[0]) - 1;
    const int depth = argc > 1 ? std::atoi(argv[1]) : 11;
    if (depth < 1 || depth > 20) {
        std::fprintf(stderr, "usage: ironwood-perft [depth 1-20]\n");
        return 2;
    }
    bool exact = true;
    for (int d = 1; d <= depth; ++d) {
        const std::clock_t start = std::clock();
        const std::uint64_t leaves = ironwood::Perft(ironwood::StartOwn, ironwood::StartOpp, d);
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
