#include "plugin/ironwood/Endgame.h"

#include "plugin/ironwood/Bitboard.h"

#include <algorithm>
#include <vector>

namespace ironwood {

namespace {

// The final difference when the game stops here: empties go to the winner.
int FinalScore(std::uint64_t own, std::uint64_t opp) {
    const int mine = PopCount(own), theirs = PopCount(opp), empties = 64 - mine - theirs;
    return mine > theirs ? mine - theirs + empties : mine < theirs ? mine - theirs - empties : 0;
}

}  // namespace

struct TEndgameSolver::TImpl {
    std::size_t Bytes = 0;
    const std::atomic<bool>* Stop = nullptr;
    std::uint64_t Nodes = 0;
    bool Aborted = false;

    int Search(std::uint64_t own, std::uint64_t opp, int alpha, int beta, bool passed) {
        ++Nodes;
        if (Stop && (Nodes & 4095) == 0 && Stop->load(std::memory_order_relaxed))
            Aborted = true;
        if (Aborted)
            return 0;
        std::uint64_t moves = LegalMoves(own, opp);
        if (!moves) {
            if (passed)
                return FinalScore(own, opp);
            return -Search(opp, own, -beta, -alpha, true);
        }
        int best = -65;
        for (; moves; moves = WithoutFirst(moves)) {
            const int square = FirstSquare(moves);
            const std::uint64_t flips = Flips(own, opp, square);
            const int score = -Search(opp ^ flips, own | flips | SquareBit(square), -beta, -alpha, false);
            if (score > best) {
                best = score;
                if (score > alpha) {
                    alpha = score;
                    if (alpha >= beta)
                        break;
                }
            }
        }
        return best;
    }
};

TEndgameSolver::TEndgameSolver(std::size_t hashBytes) : Impl(std::make_unique<TImpl>()) { Impl->Bytes = hashBytes; }

TEndgameSolver::~TEndgameSolver() = default;

void TEndgameSolver::Clear() {}

std::size_t TEndgameSolver::HashBytes() const { return Impl->Bytes; }

TEndgameResult TEndgameSolver::Solve(std::uint64_t own, std::uint64_t opp, int alpha, int beta,
                                     const std::atomic<bool>* stop) {
    TImpl& s = *Impl;
    s.Stop = stop;
    s.Nodes = 0;
    s.Aborted = false;
    TEndgameResult result;
    std::uint64_t moves = LegalMoves(own, opp);
    if (!moves) {
        ++s.Nodes;
        if (!LegalMoves(opp, own)) {
            result.Score = FinalScore(own, opp);
        } else {
            result.Score = -s.Search(opp, own, -beta, -alpha, true);
            result.BestSquare = PassSquare;
        }
    } else {
        int best = -65;
        for (; moves; moves = WithoutFirst(moves)) {
            const int square = FirstSquare(moves);
            const std::uint64_t flips = Flips(own, opp, square);
            const int score = -s.Search(opp ^ flips, own | flips | SquareBit(square), -beta, -std::max(alpha, best), false);
            if (score > best) {
                best = score;
                result.BestSquare = square;
                if (best >= beta)
                    break;
            }
        }
        result.Score = best;
    }
    result.Nodes = s.Nodes;
    result.Aborted = s.Aborted;
    if (result.Aborted)
        result.BestSquare = NoSquare;
    return result;
}

}  // namespace ironwood
