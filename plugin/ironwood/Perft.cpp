#include "plugin/ironwood/Perft.h"

#include "plugin/ironwood/Bitboard.h"

// The instruction is chosen at run time: the libraries must run on any
// x86-64, and the count of the last ply is where perft spends a good part of
// its time. Only the two-ply step is compiled for it.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__) && !defined(__POPCNT__)
#define IRONWOOD_POPCNT_DISPATCH 1
#endif

namespace ironwood {

namespace {

template <TBitCount Count>
inline int CountOf(std::uint64_t set) {
    if constexpr (Count == TBitCount::Hardware)
        return std::popcount(set);
    else
        return PopCount(set);
}

// The leaves two plies below a position with moves: the replies are
// counted, not played. No reply is one leaf, the pass or the finished game.
template <TBitCount Count>
inline std::uint64_t LeavesTwoBelow(std::uint64_t own, std::uint64_t opp, std::uint64_t moves) {
    std::uint64_t leaves = 0;
    for (; moves; moves = WithoutFirst(moves)) {
        const int square = FirstSquare(moves);
        const std::uint64_t flips = FlipsAtEmpty(own, opp, square);
        const std::uint64_t replies = LegalMoves(opp ^ flips, own | flips | SquareBit(square));
        leaves += replies ? std::uint64_t(CountOf<Count>(replies)) : 1;
    }
    return leaves;
}

using TLeavesTwoBelow = std::uint64_t (*)(std::uint64_t, std::uint64_t, std::uint64_t);

std::uint64_t PortableLeavesTwoBelow(std::uint64_t own, std::uint64_t opp, std::uint64_t moves) {
    return LeavesTwoBelow<TBitCount::Portable>(own, opp, moves);
}

#if IRONWOOD_POPCNT_DISPATCH
__attribute__((target("popcnt"))) std::uint64_t HardwareLeavesTwoBelow(std::uint64_t own, std::uint64_t opp,
                                                                        std::uint64_t moves) {
    return LeavesTwoBelow<TBitCount::Hardware>(own, opp, moves);
}
#else
std::uint64_t HardwareLeavesTwoBelow(std::uint64_t own, std::uint64_t opp, std::uint64_t moves) {
    return LeavesTwoBelow<TBitCount::Hardware>(own, opp, moves);
}
#endif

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

bool HasHardwareBitCount() {
#if IRONWOOD_POPCNT_DISPATCH
    return __builtin_cpu_supports("popcnt");
#else
    return true;
#endif
}

std::uint64_t Perft(std::uint64_t own, std::uint64_t opp, int depth, TBitCount count) {
    return Walk(own, opp, depth, count == TBitCount::Hardware ? HardwareLeavesTwoBelow : PortableLeavesTwoBelow);
}

std::uint64_t Perft(std::uint64_t own, std::uint64_t opp, int depth) {
    return Perft(own, opp, depth, HasHardwareBitCount() ? TBitCount::Hardware : TBitCount::Portable);
}

}  // namespace ironwood
