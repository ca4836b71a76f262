#include "plugin/ironwood/Perft.h"

#include "plugin/ironwood/Bitboard.h"

// The instructions are chosen at run time: the libraries must run on any
// x86-64, and the two-ply step, compiled once for each set, is where perft
// spends its time.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define IRONWOOD_X86_DISPATCH 1
#define IRONWOOD_TARGET(features) __attribute__((target(features)))
// Into each of them, or the code stays the baseline's (clang will not inline
// on its own across targets).
#define IRONWOOD_INLINE_INTO_TARGET __attribute__((always_inline))
#else
#define IRONWOOD_TARGET(features)
#define IRONWOOD_INLINE_INTO_TARGET
#endif

namespace ironwood {

namespace {

// The leaves two plies below a position with moves: the replies are
// counted, not played. No reply is one leaf, the pass or the finished game.
// std::popcount becomes the instruction where the caller's target has it.
template <bool HardwareCount>
IRONWOOD_INLINE_INTO_TARGET inline std::uint64_t LeavesTwoBelow(std::uint64_t own, std::uint64_t opp,
                                                                std::uint64_t moves) {
    std::uint64_t leaves = 0;
    for (; moves; moves = WithoutFirst(moves)) {
        const int square = FirstSquare(moves);
        const std::uint64_t flips = FlipsAtEmpty(own, opp, square);
        const std::uint64_t replies = LegalMoves(opp ^ flips, own | flips | SquareBit(square));
        leaves += !replies ? 1 : HardwareCount ? std::popcount(replies) : PopCount(replies);
    }
    return leaves;
}

std::uint64_t BaselineLeavesTwoBelow(std::uint64_t own, std::uint64_t opp, std::uint64_t moves) {
    return LeavesTwoBelow<false>(own, opp, moves);
}

IRONWOOD_TARGET("popcnt")
std::uint64_t PopcntLeavesTwoBelow(std::uint64_t own, std::uint64_t opp, std::uint64_t moves) {
    return LeavesTwoBelow<true>(own, opp, moves);
}

IRONWOOD_TARGET("popcnt,avx")
std::uint64_t PopcntAvxLeavesTwoBelow(std::uint64_t own, std::uint64_t opp, std::uint64_t moves) {
    return LeavesTwoBelow<true>(own, opp, moves);
}

using TLeavesTwoBelow = std::uint64_t (*)(std::uint64_t, std::uint64_t, std::uint64_t);

std::uint64_t Walk(std::uint64_t own, std::uint64_t opp, int depth, TLeavesTwoBelow leavesTwoBelow) {
    if (depth == 0)
        return 1;
    std::uint64_t moves = LegalMoves(own, opp);
    if (!moves) {
        // A pass, or a finished game, which stays a single leaf.
        if (depth == 1 || !LegalMoves(opp, own))
            return 1;
        return Walk(opp, own, depth - 1, leavesTwoBelow);
    }
    // The last ply is counted, not played.
    if (depth == 1)
        return std::uint64_t(PopCount(moves));
    if (depth == 2)
        return leavesTwoBelow(own, opp, moves);
    std::uint64_t leaves = 0;
    for (; moves; moves = WithoutFirst(moves)) {
        const int square = FirstSquare(moves);
        const std::uint64_t flips = FlipsAtEmpty(own, opp, square);
        leaves += Walk(opp ^ flips, own | flips | SquareBit(square), depth - 1, leavesTwoBelow);
    }
    return leaves;
}

}  // namespace

bool HasInstructions(TInstructions instructions) {
#if IRONWOOD_X86_DISPATCH
    switch (instructions) {
    case TInstructions::Baseline:
        return true;
    case TInstructions::Popcnt:
        return __builtin_cpu_supports("popcnt");
    case TInstructions::PopcntAvx:
        // The library checks that the system saves the AVX registers too.
        return __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("avx");
    }
    return false;
#else
    (void)instructions;
    return true;
#endif
}

std::uint64_t Perft(std::uint64_t own, std::uint64_t opp, int depth, TInstructions instructions) {
    const TLeavesTwoBelow leavesTwoBelow = instructions == TInstructions::PopcntAvx ? PopcntAvxLeavesTwoBelow
                                           : instructions == TInstructions::Popcnt  ? PopcntLeavesTwoBelow
                                                                                    : BaselineLeavesTwoBelow;
    return Walk(own, opp, depth, leavesTwoBelow);
}

std::uint64_t Perft(std::uint64_t own, std::uint64_t opp, int depth) {
    for (TInstructions instructions : {TInstructions::PopcntAvx, TInstructions::Popcnt})
        if (HasInstructions(instructions))
            return Perft(own, opp, depth, instructions);
    return Perft(own, opp, depth, TInstructions::Baseline);
}

}  // namespace ironwood
