#include "plugin/ironwood/Ironwood.h"

#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Evaluation.h"
#include "plugin/ironwood/PatternWeights.h"
#include "plugin/ironwood/ProbCut.h"
#include "plugin/ironwood/SearchTeam.h"
#include "plugin/ironwood/StopTimer.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>

namespace ironwood {

namespace {

constexpr std::uint8_t BlackCell = 0, WhiteCell = 1;

std::chrono::steady_clock::duration Scaled(int milliseconds, double scale) {
    using Milliseconds = std::chrono::duration<double, std::milli>;
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(Milliseconds(milliseconds * scale));
}

}  // namespace

std::size_t HashBudgetFrom(const char* text) {
    if (!text)
        return DefaultHashBudget;
    const char* end = text + std::strlen(text);
    std::size_t mib = 0;
    const auto [last, error] = std::from_chars(text, end, mib);
    if (error != std::errc{} || last != end || mib < MinHashBudgetMiB || mib > MaxHashBudgetMiB)
        return DefaultHashBudget;
    return mib * MiB;
}

double TimeScaleFrom(const char* text) {
    if (!text || !*text)
        return 1.0;
    // from_chars, unlike strtod, reads "0.2" whatever the host's locale.
    const char* end = text + std::strlen(text);
    double scale = 0;
    const auto [last, error] = std::from_chars(text, end, scale);
    if (error != std::errc{} || last != end || !(scale >= 0.001 && scale <= 10.0))
        return 1.0;
    return scale;
}

TIronwood::TIronwood(int level, std::size_t hashBudget, double timeScale, std::uint32_t seed,
                     const TPatternWeights* weights, int threads)
    : Settings(LevelSettings(level)), Weights(weights), HashBudget(hashBudget), TimeScale(timeScale),
      Threads(Settings.AllThreads ? threads : 1), Random(seed) {}

TIronwood::~TIronwood() = default;

void TIronwood::InitBoard(std::uint8_t colour, const std::uint8_t* board) {
    Colour = colour;
    HostBoard = board;
}

void TIronwood::StartGame(std::uint8_t) {
    // Taken here rather than in the first move, whose time it would eat. The
    // position may be any: what earlier games left in the tables is of no
    // use and only crowds the new one.
    if (Table) {
        Table->Clear();
        Solver->Clear();
    }
    TakeTables();
}

void TIronwood::OpponentMove(std::int32_t, std::int32_t) {
    // Nothing to follow: every move is chosen from the host's board itself.
}

void TIronwood::EndGame() {
    Table.reset();
    Solver.reset();
}

std::size_t TIronwood::TableBytes() const {
    return (Table ? Table->Bytes() : 0) + (Solver ? Solver->HashBytes() : 0);
}

void TIronwood::TakeTables() {
    if (Table)
        return;
    // The solver needs its table only near the end, but then it needs it
    // most; it gets half, the midgame table what is left. It solves on as
    // many threads as the midgame search (one below level 5).
    Solver.reset();  // what a failed attempt left, so the budget holds
    Solver = std::make_unique<TEndgameSolver>(HashBudget / 2, Threads);
    Solver->UseWeights(Weights);
    const std::size_t used = Solver->HashBytes();
    Table = std::make_unique<TTranspositionTable>(HashBudget > used ? HashBudget - used : 0);
}

int TIronwood::ChooseNoisy(std::uint64_t own, std::uint64_t opp, const std::atomic<bool>& stop) {
    TSearch search(*Table, Weights);
    const std::vector<TScoredMove> scored = search.ScoreMoves(own, opp, Settings.MaxDepth, &stop);
    Report.Nodes += search.Nodes();
    Report.Depth = scored.empty() ? 0 : Settings.MaxDepth;
    if (scored.empty())
        return -1;
    std::uniform_int_distribution<int> noise(-Settings.Noise, Settings.Noise);
    int best = -1, bestScore = -Infinity * 2;
    for (const TScoredMove& move : scored) {
        const int score = move.Score + noise(Random);
        if (score > bestScore) {
            bestScore = score;
            best = move.Square;
            Report.Score = move.Score;
        }
    }
    return best;
}

int TIronwood::SolveOrKeep(std::uint64_t own, std::uint64_t opp, int midgameMove, const std::atomic<bool>& stop) {
    const std::uint64_t moves = LegalMoves(own, opp);
    const auto legal = [moves](int square) { return square >= 0 && square < 64 && (moves & SquareBit(square)); };
    // Win, draw or loss first: a null window around zero solves several
    // times faster than the exact margin and already keeps a won game won.
    const TEndgameResult outcome = Solver->Solve(own, opp, -1, 1, &stop);
    Report.Nodes += outcome.Nodes;
    if (outcome.Aborted)
        return midgameMove;
    int chosen = midgameMove;
    if (outcome.Score >= 0 && legal(outcome.BestSquare))
        chosen = outcome.BestSquare;
    if (outcome.Score == 0) {
        Report.Score = 0;
        Report.Solved = legal(outcome.BestSquare);
        return chosen;
    }
    // Then the best margin on the known side of zero, if time allows; a lost
    // game keeps the midgame move (the best practical chance) until then.
    const TEndgameResult exact = outcome.Score > 0 ? Solver->Solve(own, opp, 0, 64, &stop)
                                                   : Solver->Solve(own, opp, -64, 0, &stop);
    Report.Nodes += exact.Nodes;
    if (!exact.Aborted && legal(exact.BestSquare)) {
        chosen = exact.BestSquare;
        Report.Score = exact.Score * DiscValue;
        Report.Solved = true;
    }
    return chosen;
}

int TIronwood::QuickMove(std::uint64_t own, std::uint64_t opp) {
    int best = -1, bestScore = -Infinity;
    for (std::uint64_t moves = LegalMoves(own, opp); moves; moves = WithoutFirst(moves)) {
        const int square = FirstSquare(moves);
        const std::uint64_t flipped = Flips(own, opp, square);
        const std::uint64_t newOwn = opp & ~flipped, newOpp = own | flipped | SquareBit(square);
        const int score = -(Weights ? Weights->Evaluate(newOwn, newOpp) : Evaluate(newOwn, newOpp));
        if (score > bestScore) {
            bestScore = score;
            best = square;
        }
    }
    return best;
}

int TIronwood::Think(std::uint64_t own, std::uint64_t opp, Clock::time_point start) {
    TakeTables();
    std::atomic<bool> stop{false};
    TStopTimer timer(stop, start + Scaled(Settings.HardMs, TimeScale));
    const int empties = 64 - PopCount(own | opp);
    const bool solve = empties <= Settings.SolveEmpties;
    int chosen = -1;
    if (Settings.Noise > 0 && !solve)
        chosen = ChooseNoisy(own, opp, stop);
    if (chosen < 0) {
        // Before an exact solve only a quick look, for a move to fall back
        // on should the solver run out of time.
        TSearchLimits limits;
        limits.MaxDepth = Settings.MaxDepth;
        limits.NewIterationBefore = start + Scaled(solve ? Settings.TargetMs / 8 : Settings.TargetMs / 2, TimeScale);
        limits.Stop = &stop;
        if (Settings.ProbCut)
            limits.ProbCut = &BuiltInProbCut();
        // The helpers end with the team, before the solver starts.
        TSearchTeam team(Threads, *Table, Weights);
        const TSearchResult result = team.Run(own, opp, limits);
        chosen = result.Square;
        Report.Score = result.Score;
        Report.Depth = result.Depth;
        Report.Nodes += result.Nodes;
    }
    if (solve)
        chosen = SolveOrKeep(own, opp, chosen, stop);
    return chosen;
}

void TIronwood::ComputerMove(std::int32_t& row, std::int32_t& column) {
    const Clock::time_point start = Clock::now();
    row = column = -1;
    Report = TMoveReport{};
    if (!HostBoard || (Colour != BlackCell && Colour != WhiteCell))
        return;
    const std::uint8_t other = Colour == WhiteCell ? BlackCell : WhiteCell;
    std::uint64_t own = 0, opp = 0;
    for (int square = 0; square < 64; ++square) {
        const std::uint8_t cell = HostBoard[square];
        if (cell == Colour)
            own |= SquareBit(square);
        else if (cell == other)
            opp |= SquareBit(square);
    }
    const std::uint64_t moves = LegalMoves(own, opp);
    if (!moves)
        return;

    int square = FirstSquare(moves);
    if (PopCount(moves) > 1) {
        try {
            square = Think(own, opp, start);
        } catch (...) {
            // No memory for the tables or no thread for the timer: the move
            // that a one-ply look finds without either.
            square = QuickMove(own, opp);
        }
    }
    Report.Square = square;
    row = square / 8;
    column = square % 8;
}

}  // namespace ironwood
