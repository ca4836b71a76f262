/*
 * Plays whole games between two engine settings and sums the results from the first side's view.
 * Duel draws one opening per pair from the seeded generator and plays it twice, once with each
 * side taking the colour that moved first. Each game gets a fresh TEngine per side, and each turn
 * goes to that engine's Move, which uses the exact solver at or below ExactEmpties empties and the
 * fixed-depth search otherwise. Passes are handled by the game loop, and each side's time and move
 * count are measured around its own moves only.
 */
#include "plugin/ironwood/train/Duel.h"

#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Endgame.h"
#include "plugin/ironwood/Search.h"
#include "plugin/ironwood/TranspositionTable.h"

#include <chrono>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace ironwood::train {

namespace {

// One side's player for one game: its own table, midgame search and endgame solver. Side is held
// by reference, so the TDuelSide must outlive the engine. Table is declared before Search, so it
// is built before Search is handed it.
struct TEngine {
    explicit TEngine(const TDuelSide& side) : Side(side), Table(8 << 20), Search(Table, side.Weights), Solver(8 << 20) {
        Solver.UseWeights(side.Weights);
    }

    int Move(std::uint64_t own, std::uint64_t opp) {
        // Counts empties, e.g. 50 discs leaves 14, which is within the default ExactEmpties of 14.
        if (64 - PopCount(own | opp) <= Side.ExactEmpties) {
            // The window from -65 to 65 spans every final margin from -64 to 64.
            const TEndgameResult result = Solver.Solve(own, opp, -65, 65);
            // A square outside 0 to 63 is not used; the move then comes from the depth-limited
            // search.
            if (result.BestSquare >= 0 && result.BestSquare < 64)
                return result.BestSquare;
        }
        TSearchLimits limits;
        limits.MaxDepth = Side.Depth;
        return Search.Run(own, opp, limits).Square;
    }

    const TDuelSide& Side;
    TTranspositionTable Table;
    TSearch Search;
    TEndgameSolver Solver;
};

struct TPosition {
    std::uint64_t Own = StartOwn, Opp = StartOpp;
    int Mover = 0;  // 0 the side that moved first
};

// The caller must give a legal square. The sides swap, so Own is again the side to move and Mover
// flips.
void Play(TPosition& p, int square) {
    const std::uint64_t flipped = Flips(p.Own, p.Opp, square);
    const std::uint64_t own = p.Own | flipped | SquareBit(square);
    p.Own = p.Opp & ~flipped;
    p.Opp = own;
    p.Mover ^= 1;
}

// Draws random sequences until one has exactly plies moves with no pass in it. A sequence cut
// short by a side with no move is thrown away and a new one drawn from the same generator.
std::vector<int> Opening(std::mt19937_64& random, int plies) {
    for (;;) {
        TPosition p;
        std::vector<int> moves;
        for (int ply = 0; ply < plies; ++ply) {
            std::uint64_t legal = LegalMoves(p.Own, p.Opp);
            if (!legal)
                break;
            for (int skip = int(random() % std::uint64_t(PopCount(legal))); skip > 0; --skip)
                legal = WithoutFirst(legal);
            moves.push_back(FirstSquare(legal));
            Play(p, moves.back());
        }
        if (int(moves.size()) == plies)
            return moves;
    }
}

}  // namespace

TDuelResult Duel(const TDuelSide& first, const TDuelSide& second, int pairs, int openingPlies, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    TDuelResult result;
    for (int pair = 0; pair < pairs; ++pair) {
        const std::vector<int> opening = Opening(random, openingPlies);
        for (int firstMovesFirst = 0; firstMovesFirst < 2; ++firstMovesFirst) {
            // Fresh tables each game, as a player gets at a game's start.
            TEngine a(first), b(second);
            TEngine* engines[2] = {&a, &b};
            // Maps a mover (0 is the colour that moved first, counting the opening) to an engine.
            // In the pass with firstMovesFirst 0, mover 0 is played by the second side.
            int sideOf[2] = {firstMovesFirst ? 0 : 1, firstMovesFirst ? 1 : 0};  // by mover
            TPosition p;
            for (int square : opening)
                Play(p, square);
            for (;;) {
                // A side with no move passes without asking an engine, and the game ends when
                // neither side can move.
                if (!LegalMoves(p.Own, p.Opp)) {
                    if (!LegalMoves(p.Opp, p.Own))
                        break;
                    std::swap(p.Own, p.Opp);
                    p.Mover ^= 1;
                    continue;
                }
                const int side = sideOf[p.Mover];
                const auto start = std::chrono::steady_clock::now();
                const int square = engines[side]->Move(p.Own, p.Opp);
                result.Seconds[side] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                ++result.Moves[side];
                Play(p, square);
            }
            const int own = PopCount(p.Own), opp = PopCount(p.Opp);
            // The winner takes the empty squares, e.g. 40 against 20 gives 64 - 40 = 24, which is
            // 20 discs plus 4 empties; 20 against 30 gives -24.
            int margin = own > opp ? 64 - 2 * opp : own < opp ? 2 * own - 64 : 0;  // for the mover
            // The margin is for the side to move at the end, so it is negated when that mover is
            // played by the second side.
            if (sideOf[p.Mover] != 0)
                margin = -margin;
            result.Discs += margin;
            result.Points += margin > 0 ? 1.0 : margin == 0 ? 0.5 : 0.0;
            ++result.Games;
        }
    }
    return result;
}

}  // namespace ironwood::train
