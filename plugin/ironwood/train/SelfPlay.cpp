/*
 * Plays one training game through a TState that keeps the side to move in Own and tracks whether
 * the first mover is to move, so scores can be turned to the first mover's view and back. Random
 * and searched moves run until SolveEmpties empties, and each state from the end of the random
 * opening on is saved. The solver's perfect line follows, each position recorded with its exact
 * score. The saved states are appended last, with the first mover's final score signed for their
 * side to move.
 */
#include "plugin/ironwood/train/SelfPlay.h"

#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Endgame.h"
#include "plugin/ironwood/Search.h"

#include <random>
#include <utility>

namespace ironwood::train {

namespace {

struct TState {
    std::uint64_t Own, Opp;
    bool FirstToMove;  // the side that moved first is to move
};

int RandomMove(std::uint64_t moves, std::mt19937_64& random) {
    // The moves must not be empty; callers settle the turn first.
    int pick = int(random() % std::uint64_t(PopCount(moves)));
    for (; pick > 0; --pick)
        moves = WithoutFirst(moves);
    return FirstSquare(moves);
}

void Play(TState& state, int square) {
    const std::uint64_t flipped = Flips(state.Own, state.Opp, square);
    const std::uint64_t own = state.Own | flipped | SquareBit(square);
    state.Own = state.Opp & ~flipped;
    state.Opp = own;
    state.FirstToMove = !state.FirstToMove;
}

// Passes when the side to move has no move; false when the game is over.
bool SettleTurn(TState& state) {
    if (LegalMoves(state.Own, state.Opp))
        return true;
    if (!LegalMoves(state.Opp, state.Own))
        return false;
    std::swap(state.Own, state.Opp);
    state.FirstToMove = !state.FirstToMove;
    return true;
}

TTrainingPosition Record(const TState& state, int score, TLabelKind kind, std::uint32_t game) {
    TTrainingPosition p;
    p.Own = state.Own;
    p.Opp = state.Opp;
    p.Score = static_cast<std::int16_t>(score);
    p.Kind = kind;
    p.Empties = static_cast<std::uint8_t>(64 - PopCount(state.Own | state.Opp));
    p.Game = game;
    return p;
}

}  // namespace

void PlaySelfPlayGame(TSearch& search, TEndgameSolver& solver, const TSelfPlaySettings& settings,
                      std::uint64_t seed, std::uint32_t game, std::vector<TTrainingPosition>& positions) {
    std::mt19937_64 random(seed);
    TState state{StartOwn, StartOpp, true};
    std::vector<TState> before;  // positions before the solver takes over
    // Uniform over MinRandomPlies..MaxRandomPlies; 4 and 12 give nine possible lengths.
    const int randomPlies =
        settings.MinRandomPlies +
        int(random() % std::uint64_t(settings.MaxRandomPlies - settings.MinRandomPlies + 1));

    // ply counts moves played; passes happen inside SettleTurn and are not counted.
    for (int ply = 0; SettleTurn(state); ++ply) {
        const int empties = 64 - PopCount(state.Own | state.Opp);
        if (empties <= settings.SolveEmpties)
            break;
        const std::uint64_t moves = LegalMoves(state.Own, state.Opp);
        // The random opening plies are never recorded. Every later state is saved before its move,
        // including one whose move is drawn at random.
        if (ply >= randomPlies)
            before.push_back(state);
        int square;
        // During the opening plies the percent draw is skipped by short-circuit, so only one
        // random() call is made for each such ply.
        if (ply < randomPlies || int(random() % 100) < settings.RandomMovePercent) {
            square = RandomMove(moves, random);
        } else {
            TSearchLimits limits;
            limits.MaxDepth = settings.Depth;
            square = search.Run(state.Own, state.Opp, limits).Square;
        }
        Play(state, square);
    }

    // The perfect line from here; its score for the first mover fixes the
    // outcome every earlier position led to.
    int firstMoverScore = 0;
    bool first = true;
    while (SettleTurn(state)) {
        // A window one wider than the scores: a wipe-out is exact too.
        const TEndgameResult result = solver.Solve(state.Own, state.Opp, -65, 65);
        // A result without a square on the board ends the line where it is.
        if (result.BestSquare < 0 || result.BestSquare >= 64)
            break;
        const int score = result.Score * DiscValueForData;
        if (first) {
            // Only the first solved position sets the outcome; it is turned from the side to
            // move's view to the first mover's.
            firstMoverScore = state.FirstToMove ? score : -score;
            first = false;
        }
        positions.push_back(Record(state, score, TLabelKind::Exact, game));
        Play(state, result.BestSquare);
    }
    if (first) {  // the game ended before the solver's turn
        const int mine = PopCount(state.Own), theirs = PopCount(state.Opp);
        // The winner is credited with the empty squares: 40 discs against 20 with 4 empty gives 64
        // - 40 = 24, and the loser's side gives 2 * 20 - 64 = -24.
        const int margin = mine > theirs ? 64 - 2 * theirs : mine < theirs ? 2 * mine - 64 : 0;
        firstMoverScore = (state.FirstToMove ? margin : -margin) * DiscValueForData;
    }
    // Converts the outcome to each saved state's side to move.
    for (const TState& s : before)
        positions.push_back(
            Record(s, s.FirstToMove ? firstMoverScore : -firstMoverScore, TLabelKind::Outcome, game));
}

}  // namespace ironwood::train
