// ironwood-perft [depth]: the leaf count from the start position at each
// depth up to depth (11 by default) on one thread, with the time and the
// leaves per second; exits 1 when a count differs from the published one.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Perft.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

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
        const auto start = std::chrono::steady_clock::now();
        const std::uint64_t leaves = ironwood::Perft(ironwood::StartOwn, ironwood::StartOpp, d);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool known = d <= Known;
        const bool match = !known || leaves == Published[d];
        exact = exact && match;
        std::printf("depth %2d: %14llu leaves %9.3f s %8.1f M leaves/s%s\n", d, static_cast<unsigned long long>(leaves),
                    seconds, seconds > 0 ? double(leaves) / seconds / 1e6 : 0.0,
                    !known ? "" : match ? "" : "  WRONG");
    }
    return exact ? 0 : 1;
}
