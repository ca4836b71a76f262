/*
 * Fits one stage's pattern weights by ridge-regularised least squares over training positions.
 * Configurations that share a representative share one unknown, and each position becomes a sparse
 * row of one unknown per pattern instance plus an implicit constant. Rows are split into training
 * and held-out sets by hashing the game, so a game never spans both. Conjugate gradients on the
 * normal equations solves for the unknowns, and the result is scaled by DiscValueForData and
 * rounded, both for the error report and for the returned weights.
 */
#include "plugin/ironwood/train/Fit.h"

#include <cmath>

namespace ironwood::train {

namespace {

// The unknowns of every row: 46 tied configuration numbers, then the
// constant's, which is the last unknown.
struct TDesign {
    // Flat list: row r's PatternInstances unknown numbers start at r * PatternInstances. The
    // constant's column is implicit and is 1 in every row.
    std::vector<std::uint32_t> Columns;  // PatternInstances per row
    std::vector<double> Target;          // discs
    std::size_t Rows = 0;
    // Includes the constant, which sits at index Unknowns - 1.
    std::size_t Unknowns = 0;
};

// Weight number of each shape configuration's representative.
std::vector<std::uint32_t> TiedUnknowns(std::size_t& unknowns) {
    // One slot per weight of a stage, giving the unknown that weight takes its value from.
    std::vector<std::uint32_t> tied(static_cast<std::size_t>(WeightsPerStage()));
    unknowns = 0;
    for (int shape = 0; shape < PatternShapes; ++shape) {
        const std::vector<std::uint32_t> representative = ShapeRepresentatives(shape);
        const std::size_t offset = std::size_t(ShapeOffset(shape));
        // Indexed by the representative's own configuration index, so representative values must
        // lie below the shape's configuration count. The all-ones value marks a representative not
        // yet numbered. Numbering continues across shapes, so no two shapes share an unknown.
        std::vector<std::uint32_t> numberOf(representative.size(), 0xFFFFFFFFu);
        for (std::size_t index = 0; index < representative.size(); ++index) {
            std::uint32_t& number = numberOf[representative[index]];
            if (number == 0xFFFFFFFFu)
                number = std::uint32_t(unknowns++);
            tied[offset + index] = number;
        }
    }
    return tied;
}

void AddRow(TDesign& design, const std::vector<std::uint32_t>& tied, const TTrainingPosition& p) {
    const TPatternState state = PatternStateOf(p.Own, p.Opp, true);
    for (int i = 0; i < PatternInstances; ++i)
        design.Columns.push_back(
            tied[std::size_t(ShapeOffset(PatternInstance(i).Shape)) + state.Index[std::size_t(i)]]);
    design.Target.push_back(p.Score / double(DiscValueForData));
    ++design.Rows;
}

// One row of A times x: the constant plus one term per pattern instance. An unknown listed twice
// in a row is added twice, matching Transposed.
double Predict(const TDesign& d, std::size_t row, const std::vector<double>& x) {
    double sum = x[d.Unknowns - 1];
    const std::uint32_t* columns = &d.Columns[row * PatternInstances];
    for (int i = 0; i < PatternInstances; ++i)
        sum += x[columns[i]];
    return sum;
}

// out = A^T r
void Transposed(const TDesign& d, const std::vector<double>& r, std::vector<double>& out) {
    std::fill(out.begin(), out.end(), 0.0);
    for (std::size_t row = 0; row < d.Rows; ++row) {
        const std::uint32_t* columns = &d.Columns[row * PatternInstances];
        for (int i = 0; i < PatternInstances; ++i)
            out[columns[i]] += r[row];
        out[d.Unknowns - 1] += r[row];
    }
}

double Dot(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += a[i] * b[i];
    return sum;
}

}  // namespace

// Depends only on the game number and the seed, so every position of a game lands on the same side
// and the same seed repeats the split. About HeldOutPercent in 100 games are held out, e.g. 10
// holds out hashes with h % 100 from 0 to 9.
bool HeldOut(const TTrainingPosition& position, const TFitSettings& settings) {
    std::uint64_t h = (position.Game + 1) * 0x9E3779B97F4A7C15ULL ^ settings.Seed * 0xD1B54A32D192ED03ULL;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return int(h % 100) < settings.HeldOutPercent;
}

TStageWeights FitStage(const std::vector<TTrainingPosition>& positions, const TFitSettings& settings,
                       TFitReport& report) {
    std::size_t unknowns = 0;
    const std::vector<std::uint32_t> tied = TiedUnknowns(unknowns);
    TDesign train, test;
    train.Unknowns = test.Unknowns = unknowns + 1;
    for (const TTrainingPosition& p : positions)
        AddRow(HeldOut(p, settings) ? test : train, tied, p);

    // CGLS for min |A x - b|^2 + ridge |x|^2, the constant not penalised.
    const std::size_t n = train.Unknowns;
    // x starts at zero, so the first residual b - A x is the target itself.
    std::vector<double> x(n, 0.0), r = train.Target, s(n), p(n), q(train.Rows);
    // s is the negative gradient, A^T r minus ridge times x, with the constant left out of the
    // penalty.
    const auto gradient = [&]() {
        Transposed(train, r, s);
        for (std::size_t i = 0; i + 1 < n; ++i)
            s[i] -= settings.Ridge * x[i];
    };
    gradient();
    p = s;
    double gamma = Dot(s, s);
    // Stops after Iterations steps, or sooner once the squared gradient norm falls to 1e-12.
    for (int iteration = 0; iteration < settings.Iterations && gamma > 1e-12; ++iteration) {
        for (std::size_t row = 0; row < train.Rows; ++row)
            q[row] = Predict(train, row, p);
        double penalty = 0;
        for (std::size_t i = 0; i + 1 < n; ++i)
            penalty += p[i] * p[i];
        // delta is p^T (A^T A + ridge I') p, with I' skipping the constant. A value at or below
        // zero leaves no step to take, so the loop ends before dividing by it.
        const double delta = Dot(q, q) + settings.Ridge * penalty;
        if (delta <= 0)
            break;
        const double alpha = gamma / delta;
        for (std::size_t i = 0; i < n; ++i)
            x[i] += alpha * p[i];
        // The residual is updated by the step instead of being recomputed from A x.
        for (std::size_t row = 0; row < train.Rows; ++row)
            r[row] -= alpha * q[row];
        gradient();
        const double next = Dot(s, s);
        // beta is the ratio of the new squared gradient norm to the old.
        const double beta = next / gamma;
        gamma = next;
        for (std::size_t i = 0; i < n; ++i)
            p[i] = s[i] + beta * p[i];
    }

    // Rounds each weight to the integer units the file stores before summing, so the reported
    // error is that of the weights the search will use. A set with no rows reports 0 instead of
    // dividing by zero.
    const auto errors = [&x](const TDesign& d, double& rms, double& mean) {
        double squares = 0, absolute = 0;
        for (std::size_t row = 0; row < d.Rows; ++row) {
            // The error of the rounded weights the file will hold.
            double sum = std::round(x[d.Unknowns - 1] * DiscValueForData);
            const std::uint32_t* columns = &d.Columns[row * PatternInstances];
            for (int i = 0; i < PatternInstances; ++i)
                sum += std::round(x[columns[i]] * DiscValueForData);
            const double error = sum / DiscValueForData - d.Target[row];
            squares += error * error;
            absolute += std::fabs(error);
        }
        rms = d.Rows ? std::sqrt(squares / double(d.Rows)) : 0;
        mean = d.Rows ? absolute / double(d.Rows) : 0;
    };
    // The training mean error is computed but not reported.
    double unused = 0;
    errors(train, report.TrainingRms, unused);
    errors(test, report.HeldOutRms, report.HeldOutMean);
    report.Training = train.Rows;
    report.HeldOut = test.Rows;

    TStageWeights stage;
    stage.Constant = int(std::lround(x[n - 1] * DiscValueForData));
    stage.Weights.resize(tied.size());
    // Each configuration takes its representative's weight, so tied configurations get equal
    // integers.
    for (std::size_t i = 0; i < tied.size(); ++i)
        stage.Weights[i] = int(std::lround(x[tied[i]] * DiscValueForData));
    return stage;
}

}  // namespace ironwood::train
