/*
 * Produces the selective cut's table. PlayTranscript and PlayOn reach sample positions,
 * ScoreAtDepths searches each one at every depth, and FitProbCut fits a line per stage and deep
 * depth through FitLine. Stages without enough samples are filled from the nearest stage that has
 * its own fit, and ProbCutSource prints the table as C++ source. Positions are (own, opp) with own
 * the side to move: Play swaps the sides after each move and ToMove swaps once more for a pass.
 */
#include "plugin/ironwood/train/ProbCutFit.h"

#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ironwood::train {

TLineFit FitLine(const std::vector<std::pair<double, double>>& points) {
    TLineFit fit;
    // Count is set before the early returns, so a fit from too few points still reports how many
    // there were.
    fit.Count = points.size();
    if (points.size() < 3)
        return fit;
    const double n = double(points.size());
    double meanX = 0, meanY = 0;
    for (const auto& [x, y] : points) {
        meanX += x;
        meanY += y;
    }
    meanX /= n;
    meanY /= n;
    double sxx = 0, sxy = 0;
    for (const auto& [x, y] : points) {
        sxx += (x - meanX) * (x - meanX);
        sxy += (x - meanX) * (y - meanY);
    }
    // sxx is zero when every x is the same, and then no slope exists.
    if (sxx <= 0)
        return fit;
    // For points (0,1), (1,3), (2,5): the means are 1 and 3, sxx = 2 and sxy = 4, so A = 2 and B =
    // 1; every residual is 0, so Sigma is 0.
    fit.A = sxy / sxx;
    fit.B = meanY - fit.A * meanX;
    double squares = 0;
    for (const auto& [x, y] : points) {
        const double residual = y - (fit.A * x + fit.B);
        squares += residual * residual;
    }
    // Divides by n - 2 because two parameters were estimated; n >= 3 keeps the divisor positive.
    fit.Sigma = std::sqrt(squares / (n - 2));
    return fit;
}

TProbCut FitProbCut(const std::vector<TProbCutSample>& samples, std::size_t minCount,
                    std::vector<std::vector<std::size_t>>* counts) {
    TProbCut table;
    // Marks the cells that hold a usable fit of their own; only these are ever copied from, so
    // filled-in fits never chain.
    bool own[ProbCutStages][ProbCutMaxDepth + 1] = {};
    if (counts)
        counts->assign(ProbCutStages, std::vector<std::size_t>(ProbCutMaxDepth + 1, 0));
    for (int stage = 0; stage < ProbCutStages; ++stage) {
        for (int depth = ProbCutMinDepth; depth <= ProbCutMaxDepth; ++depth) {
            // The shallow score is x and the deep score is y.
            const int shallow = ProbCutShallowDepth(depth);
            std::vector<std::pair<double, double>> points;
            for (const TProbCutSample& sample : samples)
                if (sample.Empties / ProbCutStageEmpties == stage && sample.Empties > depth)
                    points.emplace_back(sample.Scores[shallow], sample.Scores[depth]);
            if (counts)
                (*counts)[std::size_t(stage)][std::size_t(depth)] = points.size();
            // At least three points whatever minCount is, since FitLine fits nothing from fewer.
            if (points.size() < std::max<std::size_t>(minCount, 3))
                continue;
            const TLineFit fit = FitLine(points);
            table.Fits[stage][depth] = {float(fit.A), float(fit.B), float(fit.Sigma)};
            own[stage][depth] = table.Fits[stage][depth].Usable();
        }
    }
    // The stages without enough samples: the nearest one's fit, the later
    // stage on a tie (fewer empties, where the search spends its time).
    for (int depth = ProbCutMinDepth; depth <= ProbCutMaxDepth; ++depth)
        for (int stage = 0; stage < ProbCutStages; ++stage) {
            if (own[stage][depth])
                continue;
            // A cell whose own fit is not usable is reset too; the default fit stays when no stage
            // at this depth has its own.
            table.Fits[stage][depth] = {};
            // At each distance the lower stage is tried first. With own fits at stages 1 and 5,
            // stage 3 reaches both at distance 2 and takes stage 1's fit.
            for (int distance = 1; distance < ProbCutStages; ++distance) {
                if (stage - distance >= 0 && own[stage - distance][depth]) {
                    table.Fits[stage][depth] = table.Fits[stage - distance][depth];
                    break;
                }
                if (stage + distance < ProbCutStages && own[stage + distance][depth]) {
                    table.Fits[stage][depth] = table.Fits[stage + distance][depth];
                    break;
                }
            }
        }
    return table;
}

namespace {

void Play(int square, std::uint64_t& own, std::uint64_t& opp) {
    const std::uint64_t flipped = Flips(own, opp, square);
    const std::uint64_t mover = own | flipped | SquareBit(square);
    own = opp & ~flipped;
    opp = mover;
}

// A side without a move passes; false when neither has one.
bool ToMove(std::uint64_t& own, std::uint64_t& opp) {
    if (LegalMoves(own, opp))
        return true;
    std::swap(own, opp);
    return LegalMoves(own, opp) != 0;
}

}  // namespace

bool PlayTranscript(const std::string& transcript, std::uint64_t& own, std::uint64_t& opp) {
    own = StartOwn;
    opp = StartOpp;
    // On an odd length, own and opp still hold the start.
    if (transcript.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < transcript.size(); i += 2) {
        // "f5" gives column 5 and row 3, square 29. A character outside a-h or 1-8 falls outside
        // 0..7 and fails.
        const int column = transcript[i] - 'a', row = '8' - transcript[i + 1];
        // ToMove before each move passes for a side left without a move, so a transcript lists
        // only moves that were played.
        if (column < 0 || column > 7 || row < 0 || row > 7 || !ToMove(own, opp))
            return false;
        const int square = row * 8 + column;
        if (!(LegalMoves(own, opp) & SquareBit(square)))
            return false;
        Play(square, own, opp);
    }
    // False, too, when the game is over once the transcript ends.
    return ToMove(own, opp);
}

bool PlayOn(TSearch& search, std::mt19937_64& random, int plies, std::uint64_t& own, std::uint64_t& opp) {
    for (int ply = 0; ply < plies; ++ply) {
        if (!ToMove(own, opp))
            return false;
        int square;
        // One draw in four takes a random move; that costs a second draw to choose it, which a
        // searched ply does not.
        if (random() % 4 == 0) {
            std::uint64_t moves = LegalMoves(own, opp);
            // ToMove has made sure there is at least one move, so the modulus is never zero.
            for (int skip = int(random() % unsigned(PopCount(moves))); skip > 0; --skip)
                moves = WithoutFirst(moves);
            square = FirstSquare(moves);
        } else {
            TSearchLimits limits;
            limits.MaxDepth = 2;
            square = search.Run(own, opp, limits).Square;
        }
        Play(square, own, opp);
    }
    return ToMove(own, opp);
}

TProbCutSample ScoreAtDepths(TSearch& search, std::uint64_t own, std::uint64_t opp, int maxDepth) {
    TProbCutSample sample;
    sample.Empties = 64 - PopCount(own | opp);
    // With maxDepth 12 and 10 empties, the deepest search is at most 9 plies, so no search reaches
    // the end of the game; the Scores past the deepest stay 0.
    const int deepest = std::min({maxDepth, ProbCutMaxDepth, sample.Empties - 1});
    // The table keeps each depth's work for the next.
    for (int depth = 1; depth <= deepest; ++depth) {
        TSearchLimits limits;
        limits.MaxDepth = depth;
        sample.Scores[depth] = search.Run(own, opp, limits).Score;
    }
    return sample;
}

std::string ProbCutSource(const TProbCut& table, const std::string& command) {
    std::string text = "// The selective cut's fit (ProbCut.h), written by\n//   " + command +
                       "\n// Fits[stage][deep depth] = {A, B, Sigma}: the deep score predicted as\n"
                       "// A * shallow + B, in hundredths of a disc.\n"
                       "#include \"plugin/ironwood/ProbCut.h\"\n\nnamespace ironwood {\n\n"
                       "const TProbCut& BuiltInProbCut() {\n    static constexpr TProbCut Table{{\n";
    char line[128];
    for (int stage = 0; stage < ProbCutStages; ++stage) {
        // Each stage is headed by its range of empties, ProbCutStageEmpties wide.
        std::snprintf(line, sizeof line, "        {  // %d-%d empties\n", stage * ProbCutStageEmpties,
                      stage * ProbCutStageEmpties + ProbCutStageEmpties - 1);
        text += line;
        // Starts at depth 0 rather than ProbCutMinDepth, so each stage's row has an entry for
        // every slot of the array.
        for (int depth = 0; depth <= ProbCutMaxDepth; ++depth) {
            const TProbCutFit& fit = table.Fits[stage][depth];
            std::snprintf(line, sizeof line, "            {%.4fF, %.1fF, %.1fF},\n", double(fit.A), double(fit.B),
                          double(fit.Sigma));
            text += line;
        }
        text += "        },\n";
    }
    text += "    }};\n    return Table;\n}\n\n}  // namespace ironwood\n";
    return text;
}

}  // namespace ironwood::train
