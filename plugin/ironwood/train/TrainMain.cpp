// ironwood-train: the tool chain of Ironwood's fitted evaluation.
//
//   ironwood-train selfplay --out FILE [--games N] [--seed S] [--first-game K]
//                           [--depth D] [--solve-empties E] [--shard K/N]
//       plays games and appends their positions to FILE; with --shard, only
//       the games of shard K of N (every Nth game), for one machine of N.
//
//   ironwood-train merge --data FILE[,FILE...] --out FILE
//       writes the shards' positions into one file, exactly the one the
//       whole run would have written.
//
//   ironwood-train fit --data FILE[,FILE...] --out WEIGHTS [--seed S]
//                      [--ridge R] [--iterations N] [--label-depth D]
//                      [--outcome-percent P] [--threads T] [--max-per-stage M]
//       fits the stages from the end of the game backwards: each stage's
//       positions without an exact score are first labelled by a search of
//       D plies on the stages already fitted (P percent of the label is the
//       game's outcome), then the stage is fitted on its own positions and
//       those of the two empties below it; prints each stage's error on the
//       held-out games, in discs, and writes WEIGHTS. Every position of
//       the game's first four plies joins the data, labelled by search.
//
//   ironwood-train duel --weights WEIGHTS [--other WEIGHTS] [--depth D]
//                       [--exact E] [--pairs N] [--opening-plies P] [--seed S]
//       plays the fitted evaluation against the hand-set one (or another
//       weights file), both at D plies and exact from E empties, 2N games.
//
//   ironwood-train openings --out FILE [--count N] [--plies P] [--depth D]
//                           [--within W] [--seed S] [--weights WEIGHTS]
//       writes N openings of P random plies for flipfield-match --openings,
//       each scored within W discs by a D-ply search (the built-in weights
//       unless WEIGHTS), no two alike up to a mirror or rotation.
//
//   ironwood-train probcut --openings FILE --out SOURCE [--positions N]
//                          [--trials T] [--thresholds t1,t2,...] [--seed S]
//       plays N positions on from the openings' first plies (0 to 40 more), scores
//       each full width at every depth up to the deepest fitted, fits the
//       selective cut's lines per deep depth and stage, and writes them as
//       SOURCE (ProbCutTable.cpp). Then T more positions are searched at
//       that depth with the cut at each threshold t and without it: nodes,
//       the same move, the score's change.
//
// Every step prints how long it ran.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Endgame.h"
#include "plugin/ironwood/Search.h"
#include "plugin/ironwood/TranspositionTable.h"
#include "plugin/ironwood/PatternWeights.h"
#include "plugin/ironwood/EmbeddedWeights.h"
#include "plugin/ironwood/train/Duel.h"
#include "plugin/ironwood/train/Fit.h"
#include "plugin/ironwood/train/Openings.h"
#include "plugin/ironwood/train/ProbCutFit.h"
#include "plugin/ironwood/train/SelfPlay.h"
#include "plugin/ironwood/train/SelfPlayShards.h"
#include "plugin/ironwood/train/TrainingData.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

using namespace ironwood;
using namespace ironwood::train;

namespace {

using TOptions = std::map<std::string, std::string>;

// "--name value" pairs after the command; false on anything else.
bool ReadOptions(int argc, char** argv, TOptions& options) {
    for (int i = 2; i < argc; i += 2) {
        if (std::strncmp(argv[i], "--", 2) != 0 || i + 1 >= argc) {
            std::fprintf(stderr, "ironwood-train: expected --option value, found '%s'\n", argv[i]);
            return false;
        }
        options[argv[i] + 2] = argv[i + 1];
    }
    return true;
}

long Number(const TOptions& options, const char* name, long fallback) {
    const auto it = options.find(name);
    return it == options.end() ? fallback : std::strtol(it->second.c_str(), nullptr, 10);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int SelfPlay(const TOptions& options) {
    const auto out = options.find("out");
    if (out == options.end()) {
        std::fprintf(stderr, "ironwood-train selfplay: --out FILE is required\n");
        return 2;
    }
    const long games = Number(options, "games", 1000);
    const long firstGame = Number(options, "first-game", 0);
    const std::uint64_t seed = std::uint64_t(Number(options, "seed", 1));
    TSelfPlayShard shard;
    std::string error;
    if (const auto text = options.find("shard");
        text != options.end() && !ParseSelfPlayShard(text->second, shard, error)) {
        std::fprintf(stderr, "ironwood-train selfplay: %s\n", error.c_str());
        return 2;
    }
    TSelfPlaySettings settings;
    settings.Depth = int(Number(options, "depth", settings.Depth));
    settings.SolveEmpties = int(Number(options, "solve-empties", settings.SolveEmpties));

    TTranspositionTable table(16 << 20);
    TSearch search(table);
    TEndgameSolver solver(std::size_t(32) << 20);
    const auto start = std::chrono::steady_clock::now();
    std::vector<TTrainingPosition> batch;
    std::size_t written = 0;
    for (long game = firstGame; game < firstGame + games; ++game) {
        if (shard.Holds(game - firstGame))
            PlaySelfPlayGame(search, solver, settings, seed * 0x9E3779B97F4A7C15ULL + std::uint64_t(game),
                             std::uint32_t(game), batch);
        if (batch.size() >= 20000 || game + 1 == firstGame + games) {
            if (!AppendPositions(out->second, batch, error)) {
                std::fprintf(stderr, "ironwood-train: %s\n", error.c_str());
                return 1;
            }
            written += batch.size();
            batch.clear();
            std::printf("%ld games, %zu positions, %.1f s\n", game + 1 - firstGame, written, Seconds(start));
            std::fflush(stdout);
        }
    }
    return 0;
}

int Merge(const TOptions& options) {
    const auto data = options.find("data"), out = options.find("out");
    if (data == options.end() || out == options.end()) {
        std::fprintf(stderr, "ironwood-train merge: --data FILE[,FILE...] and --out FILE are required\n");
        return 2;
    }
    std::vector<TSelfPlayPart> parts;
    std::stringstream files(data->second);
    std::string error;
    for (std::string name; std::getline(files, name, ',');) {
        parts.push_back({name, {}});
        if (!ReadPositions(name, parts.back().Positions, error)) {
            std::fprintf(stderr, "ironwood-train: %s\n", error.c_str());
            return 1;
        }
    }
    std::vector<TTrainingPosition> merged;
    if (!MergeSelfPlayParts(parts, merged, error) || !WritePositions(out->second, merged, error)) {
        std::fprintf(stderr, "ironwood-train merge: %s\n", error.c_str());
        return 1;
    }
    std::printf("%zu files, %zu positions\n", parts.size(), merged.size());
    return 0;
}

// Labels the positions picked by a search of depth plies on weights.
void LabelBySearch(std::vector<TTrainingPosition>& positions, const std::vector<std::size_t>& picked,
                   const TPatternWeights& weights, int depth, int outcomePercent, int threads) {
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t]() {
            TTranspositionTable table(16 << 20);
            TSearch search(table, &weights);
            for (std::size_t k = std::size_t(t); k < picked.size(); k += std::size_t(threads)) {
                TTrainingPosition& p = positions[picked[k]];
                TSearchLimits limits;
                limits.MaxDepth = depth;
                const int searched = search.Run(p.Own, p.Opp, limits).Score;
                p.Score = std::int16_t((outcomePercent * p.Score + (100 - outcomePercent) * searched) / 100);
                p.Kind = TLabelKind::Search;
            }
        });
    for (std::thread& worker : workers)
        worker.join();
}

// Every position of the first plies of the game, the start included: the
// self-play games record none of them (they open with random plies), so
// the last stage would know them only from positions a few plies later.
// Numbered as games from firstGame on, one each.
std::vector<TTrainingPosition> OpeningPositions(int plies, std::uint32_t firstGame) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> level{{StartOwn, StartOpp}}, all = level;
    for (int ply = 0; ply < plies; ++ply) {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> next;
        for (const auto& [own, opp] : level)
            for (std::uint64_t moves = LegalMoves(own, opp); moves; moves = WithoutFirst(moves)) {
                const std::uint64_t flipped = Flips(own, opp, FirstSquare(moves));
                next.push_back({opp & ~flipped, own | flipped | SquareBit(FirstSquare(moves))});
            }
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
        all.insert(all.end(), next.begin(), next.end());
        level = std::move(next);
    }
    std::vector<TTrainingPosition> positions;
    for (const auto& [own, opp] : all)
        positions.push_back({own, opp, 0, TLabelKind::Outcome, std::uint8_t(64 - PopCount(own | opp)),
                             firstGame + std::uint32_t(positions.size())});
    return positions;
}

bool Reload(TPatternWeights& weights, const std::vector<TStageWeights>& stages) {
    const std::vector<unsigned char> bytes = WeightsFileBytes(stages);
    std::string error;
    return weights.Load(bytes.data(), bytes.size(), error);
}

int Fit(const TOptions& options) {
    const auto data = options.find("data"), out = options.find("out");
    if (data == options.end() || out == options.end()) {
        std::fprintf(stderr, "ironwood-train fit: --data FILE[,FILE...] and --out WEIGHTS are required\n");
        return 2;
    }
    TFitSettings settings;
    settings.Seed = std::uint64_t(Number(options, "seed", 1));
    settings.Iterations = int(Number(options, "iterations", settings.Iterations));
    if (options.count("ridge"))
        settings.Ridge = std::strtod(options.at("ridge").c_str(), nullptr);
    const int labelDepth = int(Number(options, "label-depth", 4));
    const int outcomePercent = int(Number(options, "outcome-percent", 50));
    const int threads = int(Number(options, "threads", 2));
    const std::size_t maxPerStage = std::size_t(Number(options, "max-per-stage", 400000));

    const auto start = std::chrono::steady_clock::now();
    std::vector<TTrainingPosition> positions;
    std::stringstream files(data->second);
    for (std::string file; std::getline(files, file, ',');) {
        std::string error;
        if (!ReadPositions(file, positions, error)) {
            std::fprintf(stderr, "ironwood-train: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("%zu positions read, %.1f s\n", positions.size(), Seconds(start));
    // Labelled by search alone, as no game's outcome is theirs.
    const std::size_t openingsFrom = positions.size();
    const std::vector<TTrainingPosition> openings = OpeningPositions(4, 0xF0000000u);
    positions.insert(positions.end(), openings.begin(), openings.end());

    std::vector<TStageWeights> stages(WeightStages);
    for (TStageWeights& stage : stages)
        stage.Weights.assign(std::size_t(WeightsPerStage()), 0);
    TPatternWeights weights;
    Reload(weights, stages);
    std::printf("stage empties  label-s  train  held-out  rms-train  rms-held  mean-held  seconds\n");
    for (int stage = 0; stage < WeightStages; ++stage) {
        const auto stageStart = std::chrono::steady_clock::now();
        const int low = stage * EmptiesPerStage + 1, high = low + EmptiesPerStage - 1;
        // Where a position falls in the sample: fixed by the position and the
        // seed, so a run can be repeated.
        const auto sampled = [&](std::size_t i) {
            std::uint64_t h = (positions[i].Own * 31 + positions[i].Opp) ^ settings.Seed * 0x9E3779B97F4A7C15ULL;
            h ^= h >> 31;
            h *= 0xBF58476D1CE4E5B9ULL;
            h ^= h >> 29;
            return h;
        };
        std::vector<std::size_t> window;
        for (std::size_t i = 0; i < positions.size(); ++i)
            if (positions[i].Empties >= low - 2 && positions[i].Empties <= high)
                window.push_back(i);
        if (window.size() > maxPerStage) {
            std::vector<std::pair<std::uint64_t, std::size_t>> order;
            for (std::size_t i : window)
                order.push_back({sampled(i), i});
            std::nth_element(order.begin(), order.begin() + std::ptrdiff_t(maxPerStage), order.end());
            window.clear();
            for (std::size_t k = 0; k < maxPerStage; ++k)
                window.push_back(order[k].second);
        }
        std::vector<std::size_t> toLabel;
        if (stage > 0)
            for (std::size_t i : window)
                if (positions[i].Kind == TLabelKind::Outcome && positions[i].Empties >= low)
                    toLabel.push_back(i);
        std::vector<std::size_t> fromGames, fromOpenings;
        for (std::size_t i : toLabel)
            (i >= openingsFrom ? fromOpenings : fromGames).push_back(i);
        LabelBySearch(positions, fromGames, weights, labelDepth, outcomePercent, threads);
        LabelBySearch(positions, fromOpenings, weights, labelDepth, 0, threads);
        const double labelSeconds = Seconds(stageStart);

        std::vector<TTrainingPosition> chosen;
        for (std::size_t i : window)
            chosen.push_back(positions[i]);
        if (chosen.size() < 1000 && stage > 0) {
            stages[std::size_t(stage)] = stages[std::size_t(stage - 1)];
            std::printf("%5d %2d-%2d  too few positions (%zu): the stage below's weights\n", stage, low, high,
                        chosen.size());
        } else {
            TFitReport report;
            stages[std::size_t(stage)] = FitStage(chosen, settings, report);
            std::printf("%5d %2d-%2d  %7.1f  %6zu  %8zu  %9.2f  %8.2f  %9.2f  %7.1f\n", stage, low, high,
                        labelSeconds, report.Training, report.HeldOut, report.TrainingRms, report.HeldOutRms,
                        report.HeldOutMean, Seconds(stageStart));
        }
        std::fflush(stdout);
        Reload(weights, stages);
    }
    const std::vector<unsigned char> bytes = WeightsFileBytes(stages);
    std::FILE* file = std::fopen(out->second.c_str(), "wb");
    const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!file || std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "ironwood-train: %s: cannot write\n", out->second.c_str());
        return 1;
    }
    std::printf("%s: %zu bytes; %.1f s in all\n", out->second.c_str(), bytes.size(), Seconds(start));
    return 0;
}

int DuelCommand(const TOptions& options) {
    const auto path = options.find("weights");
    if (path == options.end()) {
        std::fprintf(stderr, "ironwood-train duel: --weights WEIGHTS is required\n");
        return 2;
    }
    TPatternWeights weights, other;
    std::string error;
    if (!weights.LoadFile(path->second, error) ||
        (options.count("other") && !other.LoadFile(options.at("other"), error))) {
        std::fprintf(stderr, "ironwood-train: %s\n", error.c_str());
        return 1;
    }
    TDuelSide fitted{path->second, &weights}, opponent{"hand-set", nullptr};
    if (options.count("other"))
        opponent = {options.at("other"), &other};
    for (TDuelSide* side : {&fitted, &opponent}) {
        side->Depth = int(Number(options, "depth", 6));
        side->ExactEmpties = int(Number(options, "exact", 14));
    }
    const auto start = std::chrono::steady_clock::now();
    const TDuelResult r = Duel(fitted, opponent, int(Number(options, "pairs", 100)),
                               int(Number(options, "opening-plies", 8)), std::uint64_t(Number(options, "seed", 1)));
    std::printf("%s against %s, depth %d, exact from %d: %.1f of %d (%.1f%%), %+.2f discs a game\n",
                fitted.Name.c_str(), opponent.Name.c_str(), fitted.Depth, fitted.ExactEmpties, r.Points, r.Games,
                100.0 * r.Points / r.Games, double(r.Discs) / r.Games);
    std::printf("mean time a move: %.2f ms against %.2f ms; %.1f s in all\n", 1000 * r.Seconds[0] / double(r.Moves[0]),
                1000 * r.Seconds[1] / double(r.Moves[1]), Seconds(start));
    return 0;
}

int OpeningsCommand(const TOptions& options) {
    const auto out = options.find("out");
    if (out == options.end()) {
        std::fprintf(stderr, "ironwood-train openings: --out FILE is required\n");
        return 2;
    }
    TOpeningSettings settings;
    settings.Count = int(Number(options, "count", settings.Count));
    settings.Plies = int(Number(options, "plies", settings.Plies));
    settings.Depth = int(Number(options, "depth", settings.Depth));
    settings.WithinDiscs = int(Number(options, "within", settings.WithinDiscs));
    if (settings.Count < 1 || settings.Plies < 1 || settings.Plies > 40 || settings.Depth < 1 || settings.Depth > 30 ||
        settings.WithinDiscs < 0) {
        std::fprintf(stderr, "ironwood-train openings: --count >= 1, --plies 1..40, --depth 1..30, --within >= 0\n");
        return 2;
    }
    TPatternWeights weights;
    std::string error;
    const auto file = options.find("weights");
    if (!(file == options.end() ? weights.Load(EmbeddedWeights(), EmbeddedWeightsSize(), error)
                                : weights.LoadFile(file->second, error))) {
        std::fprintf(stderr, "ironwood-train: %s\n", error.c_str());
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> openings =
        MakeOpenings(settings, &weights, std::uint64_t(Number(options, "seed", 1)));
    std::FILE* const f = std::fopen(out->second.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "ironwood-train: cannot write %s\n", out->second.c_str());
        return 1;
    }
    std::fprintf(f, "# %zu openings of %d random plies, each within %d discs at %d plies (ironwood-train openings)\n",
                 openings.size(), settings.Plies, settings.WithinDiscs, settings.Depth);
    for (const std::string& line : openings)
        std::fprintf(f, "%s\n", line.c_str());
    if (std::fclose(f) != 0) {
        std::fprintf(stderr, "ironwood-train: cannot write %s\n", out->second.c_str());
        return 1;
    }
    std::printf("%zu openings, %.1f s\n", openings.size(), Seconds(start));
    if (int(openings.size()) < settings.Count)
        std::fprintf(stderr, "ironwood-train openings: only %zu of %d found; allow more plies or discs\n",
                     openings.size(), settings.Count);
    return 0;
}

// The positions the probcut command samples: the first plies of an
// opening, then 0 to 40 more.
bool NextProbCutPosition(const std::vector<std::string>& openings, TSearch& player, std::mt19937_64& random,
                         std::uint64_t& own, std::uint64_t& opp) {
    for (;;) {
        // Some of an opening, so that the first moves of a game are among
        // them too.
        const std::string& line = openings[random() % openings.size()];
        const std::size_t plies = random() % (line.size() / 2 + 1);
        if (!PlayTranscript(line.substr(0, 2 * plies), own, opp))
            return false;
        if (PlayOn(player, random, int(random() % 41), own, opp) && 64 - PopCount(own | opp) > ProbCutMinDepth)
            return true;
    }
}

int ProbCutCommand(int argc, char** argv, const TOptions& options) {
    const auto path = options.find("openings");
    const auto out = options.find("out");
    if (path == options.end() || out == options.end()) {
        std::fprintf(stderr, "ironwood-train probcut: --openings FILE and --out SOURCE are required\n");
        return 2;
    }
    std::vector<std::string> openings;
    if (std::FILE* f = std::fopen(path->second.c_str(), "r")) {
        char text[256];
        while (std::fgets(text, sizeof text, f)) {
            std::string line(text);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            if (!line.empty() && line[0] != '#')
                openings.push_back(line);
        }
        std::fclose(f);
    }
    std::uint64_t own, opp;
    for (const std::string& line : openings)
        if (!PlayTranscript(line, own, opp)) {
            std::fprintf(stderr, "ironwood-train probcut: %s: not a line of legal moves: %s\n", path->second.c_str(),
                         line.c_str());
            return 1;
        }
    if (openings.empty()) {
        std::fprintf(stderr, "ironwood-train probcut: %s: no openings\n", path->second.c_str());
        return 1;
    }
    std::vector<float> thresholds;
    {
        std::stringstream list(options.count("thresholds") ? options.at("thresholds") : "1.0,1.5,2.0,2.5");
        for (std::string item; std::getline(list, item, ',');)
            thresholds.push_back(std::strtof(item.c_str(), nullptr));
    }
    TPatternWeights weights;
    std::string error;
    if (!weights.Load(EmbeddedWeights(), EmbeddedWeightsSize(), error)) {
        std::fprintf(stderr, "ironwood-train: %s\n", error.c_str());
        return 1;
    }
    const long positions = Number(options, "positions", 300), trials = Number(options, "trials", 30);
    std::mt19937_64 random(std::uint64_t(Number(options, "seed", 1)));
    TTranspositionTable playerTable(4 << 20), table(32 << 20);
    TSearch player(playerTable, &weights), search(table, &weights);
    const auto start = std::chrono::steady_clock::now();

    std::vector<TProbCutSample> samples;
    for (long i = 0; i < positions; ++i) {
        NextProbCutPosition(openings, player, random, own, opp);
        table.Clear();
        samples.push_back(ScoreAtDepths(search, own, opp, ProbCutMaxDepth));
        if ((i + 1) % 50 == 0) {
            std::printf("%ld positions, %.1f s\n", i + 1, Seconds(start));
            std::fflush(stdout);
        }
    }
    std::vector<std::vector<std::size_t>> counts;
    TProbCut fitted = FitProbCut(samples, 20, &counts);
    std::printf("stage  empties  depth/shallow: A B sigma (samples)\n");
    for (int stage = 0; stage < ProbCutStages; ++stage) {
        std::printf("%5d  %2d-%2d ", stage, stage * ProbCutStageEmpties, stage * ProbCutStageEmpties + 7);
        for (int depth = ProbCutMinDepth; depth <= ProbCutMaxDepth; ++depth) {
            const TProbCutFit& fit = fitted.Fits[stage][depth];
            std::printf("  %d/%d: %.3f %+.0f %.0f (%zu)", depth, ProbCutShallowDepth(depth), double(fit.A),
                        double(fit.B), double(fit.Sigma), counts[std::size_t(stage)][std::size_t(depth)]);
        }
        std::printf("\n");
    }
    std::string command = "ironwood-train";
    for (int i = 1; i < argc; ++i)
        command += std::string(" ") + argv[i];
    const std::string source = ProbCutSource(fitted, command);
    std::FILE* file = std::fopen(out->second.c_str(), "w");
    const bool written = file && std::fputs(source.c_str(), file) >= 0;
    if (!file || std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "ironwood-train: %s: cannot write\n", out->second.c_str());
        return 1;
    }
    std::printf("%s written; %.1f s\n", out->second.c_str(), Seconds(start));
    std::fflush(stdout);

    // The thresholds on positions the fit has not seen, at the deepest
    // fitted depth, each search from an empty table.
    struct TTrial {
        std::uint64_t Nodes = 0;
        double Seconds = 0, ScoreChange = 0;
        long SameMove = 0;
    };
    std::vector<TTrial> tried(thresholds.size() + 1);  // the last: full width
    for (long i = 0; i < trials; ++i) {
        NextProbCutPosition(openings, player, random, own, opp);
        TSearchLimits limits;
        limits.MaxDepth = ProbCutMaxDepth;
        table.Clear();
        auto began = std::chrono::steady_clock::now();
        const TSearchResult full = search.Run(own, opp, limits);
        tried.back().Nodes += full.Nodes;
        tried.back().Seconds += Seconds(began);
        for (std::size_t t = 0; t < thresholds.size(); ++t) {
            fitted.Threshold = thresholds[t];
            limits.ProbCut = &fitted;
            table.Clear();
            began = std::chrono::steady_clock::now();
            const TSearchResult cut = search.Run(own, opp, limits);
            tried[t].Seconds += Seconds(began);
            tried[t].Nodes += cut.Nodes;
            tried[t].SameMove += cut.Square == full.Square;
            tried[t].ScoreChange += std::abs(cut.Score - full.Score) / double(DiscValue);
        }
    }
    std::printf("threshold  nodes (of full width)  same move  mean score change (discs)  seconds, %ld positions at "
                "depth %d\n",
                trials, ProbCutMaxDepth);
    for (std::size_t t = 0; t <= thresholds.size(); ++t) {
        const TTrial& r = tried[t];
        const double share = double(r.Nodes) / double(std::max<std::uint64_t>(tried.back().Nodes, 1));
        if (t == thresholds.size())
            std::printf("full       %12llu (100 %%)\n", static_cast<unsigned long long>(r.Nodes));
        else
            std::printf("%9.2f  %12llu (%.1f %%)  %5.1f %%  %6.2f  %7.1f\n", double(thresholds[t]),
                        static_cast<unsigned long long>(r.Nodes), 100 * share,
                        100.0 * double(r.SameMove) / double(std::max(trials, 1L)),
                        r.ScoreChange / double(std::max(trials, 1L)), r.Seconds);
    }
    std::printf("%.1f s in all\n", Seconds(start));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    TOptions options;
    if (argc < 2 || !ReadOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: ironwood-train selfplay|merge|fit|duel|openings|probcut --option value ...\n");
        return 2;
    }
    const std::string command = argv[1];
    if (command == "selfplay")
        return SelfPlay(options);
    if (command == "openings")
        return OpeningsCommand(options);
    if (command == "merge")
        return Merge(options);
    if (command == "fit")
        return Fit(options);
    if (command == "duel")
        return DuelCommand(options);
    if (command == "probcut")
        return ProbCutCommand(argc, argv, options);
    std::fprintf(stderr, "ironwood-train: unknown command '%s'\n", command.c_str());
    return 2;
}
