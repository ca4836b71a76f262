#include "plugin/treescan/Evaluation.h"

#include <algorithm>
#include <bit>

namespace treescan {

namespace {

// Square bonus plus one by the record's row and column bytes read as one
// little-endian 16-bit value.
struct GainTable {
    std::array<std::uint8_t, 0x0808> Values{};
    constexpr GainTable() {
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column)
                Values[std::size_t(row | column << 8)] = std::uint8_t(SquareBonus[std::size_t(row * 8 + column)] + 1);
    }
};
inline constexpr GainTable Gains;

// The gain of a move for its mover: square bonus plus flips plus one. The
// row and column bytes form the table index (one 16-bit load).
inline int Gain(const std::uint8_t* record) {
    return Gains.Values[std::size_t(record[RecordRow] | record[RecordColumn] << 8)] + record[RecordFlipCount];
}

// Asks for the first three cache lines of a node, which hold all records of
// nearly every node.
inline void Prefetch(const std::uint8_t* node) {
#if defined(__GNUC__)
    __builtin_prefetch(node);
    __builtin_prefetch(node + 64);
    __builtin_prefetch(node + 128);
#else
    (void)node;
#endif
}

class TMinimax {
public:
    explicit TMinimax(const TGameTree& tree) : Tree(tree), Bound(tree.DepthBound) {}

    int Move(const std::uint8_t* record, int ply, int score) const {
        score += ply & 1 ? Gain(record) : -Gain(record);
        if (ply == Bound) return score;  // its child is not built
        std::uint8_t* child = Tree.At(LoadRef(record));
        if (MoveCount(child) > 0) return Best(child, ply + 1, score);
        if (ply + 1 == Bound) return score;  // the pass-child is not built
        std::uint8_t* passChild = Tree.At(LoadRef(child + 1));
        if (MoveCount(passChild) == 0) return score > 0 ? GameEndValue : score < 0 ? -GameEndValue : 0;
        return Best(passChild, ply + 2, score);
    }

    // The best score over the moves of a node at ply.
    int Best(std::uint8_t* node, int ply, int score) const {
        const bool white = ply & 1;
        if (ply == Bound) return white ? score + MaxGain(node) : score - MaxGain(node);
        int best = white ? -StartBest : StartBest;
        if (ply + 1 == Bound) {
            // The children's lines end at their own moves; a pass there ends
            // the line as it stands. The children are fetched ahead.
            std::array<std::uint8_t*, MaxMoves> children;
            std::array<const std::uint8_t*, MaxMoves> records;
            int n = 0;
            ForEachRecord(node, [&](const std::uint8_t* record) {
                records[std::size_t(n)] = record;
                children[std::size_t(n)] = Tree.At(LoadRef(record));
                Prefetch(children[std::size_t(n)]);
                ++n;
            });
            for (int i = 0; i < n; ++i) {
                const int gain = Gain(records[std::size_t(i)]);
                std::uint8_t* child = children[std::size_t(i)];
                const int reply = MoveCount(child) > 0 ? MaxGain(child) : 0;
                const int value = white ? score + gain - reply : score - gain + reply;
                best = white ? std::max(best, value) : std::min(best, value);
            }
            return best;
        }
        ForEachRecord(node, [&](const std::uint8_t* record) {
            const int value = Move(record, ply, score);
            best = white ? std::max(best, value) : std::min(best, value);
        });
        return best;
    }

    // The largest gain among the moves of a node with moves.
    static int MaxGain(std::uint8_t* node) {
        const int n = MoveCount(node);
        if (node[n] < node[1]) {
            int gain = 0;
            ForEachRecord(node, [&](const std::uint8_t* record) { gain = std::max(gain, Gain(record)); });
            return gain;
        }
        // Leaves dominate: two records a step, the first taken twice when n
        // is even, so no step is left over.
        const std::uint8_t* k = node + 1;
        int gain = Gain(node + 2 * std::size_t(k[0]));
        for (int i = n & 1; i < n; i += 2)
            gain = std::max(gain, std::max(Gain(node + 2 * std::size_t(k[i])), Gain(node + 2 * std::size_t(k[i + 1]))));
        return gain;
    }

    // Nodes below 512 bytes, all real ones, hold each k whole: their records
    // are found without walking them in turn.
    template <typename F>
    static void ForEachRecord(std::uint8_t* node, F&& visit) {
        const int n = MoveCount(node);
        if (node[n] >= node[1]) {
            for (int i = 0; i < n; ++i) visit(node + 2 * std::size_t(node[1 + i]));  // size_t: k folds into the address
        } else {
            for (TRecordWalk walk(node); !walk.AtEnd(); walk.Next()) visit(walk.Record());
        }
    }

private:
    const TGameTree& Tree;
    const int Bound;
};

}  // namespace

int DiscBalance(const Position& position) {
    return std::popcount(position.Discs[White]) - std::popcount(position.Discs[Black]);
}

int EvaluateMove(const TGameTree& tree, const std::uint8_t* record, int ply, int score) {
    return TMinimax(tree).Move(record, ply, score);
}

int ScoreRootMoves(const TGameTree& tree, std::array<int, MaxMoves>& scores) {
    const TMinimax minimax(tree);
    const int ply = tree.RootPly, start = DiscBalance(tree.WorkBoard);
    TRecordWalk walk(tree.At(tree.RootNode));
    for (; !walk.AtEnd(); walk.Next()) scores[std::size_t(walk.Index())] = minimax.Move(walk.Record(), ply, start);
    return walk.Index();
}

int BestRootMoves(const TGameTree& tree, std::array<std::uint8_t, MaxMoves>& ties) {
    std::array<int, MaxMoves> scores;
    const int n = ScoreRootMoves(tree, scores);
    const bool white = tree.RootPly & 1;
    int best = white ? -StartBest : StartBest, count = 0;
    for (int i = 0; i < n; ++i) {
        const int value = scores[std::size_t(i)];
        if (white ? value > best : value < best) {
            best = value;
            count = 0;
        }
        if (value == best) ties[std::size_t(count++)] = std::uint8_t(i);
    }
    return count;
}

}  // namespace treescan
