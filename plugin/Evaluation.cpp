#include "plugin/Evaluation.h"

#include <algorithm>

namespace treescan {

namespace {

// The gain of a move for its mover: square bonus plus flips plus one.
inline int Gain(const std::uint8_t* record) {
    return SquareBonus[std::size_t(RecordSquare(record))] + record[RecordFlipCount] + 1;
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
        auto consider = [&](const std::uint8_t* record) {
            int value;
            if (ply + 1 == Bound) {
                // The child's lines end at its own moves; a pass there ends
                // the line as it stands.
                value = white ? score + Gain(record) : score - Gain(record);
                std::uint8_t* child = Tree.At(LoadRef(record));
                if (MoveCount(child) > 0) value += white ? -MaxGain(child) : MaxGain(child);
            } else {
                value = Move(record, ply, score);
            }
            best = white ? std::max(best, value) : std::min(best, value);
        };
        ForEachRecord(node, consider);
        return best;
    }

    // The largest gain among the moves of a node.
    static int MaxGain(std::uint8_t* node) {
        int gain = 0;
        ForEachRecord(node, [&](const std::uint8_t* record) { gain = std::max(gain, Gain(record)); });
        return gain;
    }

    // Nodes below 512 bytes, all real ones, hold each k whole: their records
    // are found without walking them in turn.
    template <typename F>
    static void ForEachRecord(std::uint8_t* node, F&& visit) {
        const int n = MoveCount(node);
        if (node[n] >= node[1]) {
            for (int i = 0; i < n; ++i) visit(node + 2 * node[1 + i]);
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
