// ironwood-analyse [--limit SECONDS] [--hash MB] [--threads N] [--depth D] [--within SECONDS]
//                  [--search D] POSITIONS
// runs the analysis of AnalysePosition (every legal move scored, deeper step
// by step, then solved) on N threads (1 by default) and prints, per
// position, the CPU time
// at which each midgame depth was reported for every move and the time by
// which every move was solved; then how many positions reached depth D
// (12 by default) and how many were solved within the given seconds (1 by
// default), with the medians. A position is stopped at the limit (10 s of
// CPU time by default) or, with --depth, once depth D is reported without a
// solve in reach. With --search D it runs level 5's midgame search instead,
// to depth D on N threads from an empty table, and prints each position's
// move, score, nodes (all threads', and the leading thread's: the path to
// the result, load or not) and wall and CPU time, then the sums. POSITIONS is one
// of
//   --games N PLIES SEED     N positions PLIES plies into games from the start
//   --empties N EMPTIES SEED N positions with EMPTIES empty squares
//   --ffo FILE [FROM [TO]]   the positions of an FFO-style file
// The games are played by the midgame search at 4 plies, each move drawn at
// random (seeded) among those within two discs of the best: sane games that
// differ.
#include "plugin/ironwood/Analysis.h"
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/PatternWeights.h"
#include "plugin/ironwood/Search.h"
#include "plugin/ironwood/SearchTeam.h"
#include "plugin/ironwood/TranspositionTable.h"
#include "plugin/ironwood/bench/CpuWatchdog.h"
#include "plugin/ironwood/bench/FfoFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace ironwood;
using namespace ironwood::bench;

namespace {

struct TBenchPosition {
    int Number = 0;
    std::uint64_t Own = 0, Opp = 0;
};

constexpr int PolicyDepth = 4;
constexpr int PolicyMargin = 200;

// Plays from the start until stopAt says so; false when the game ended first.
template <typename TStopAt>
bool PlayGame(std::mt19937& random, const TPatternWeights& weights, TStopAt stopAt, TBenchPosition& position) {
    TTranspositionTable table(1 << 20);
    std::uint64_t own = StartOwn, opp = StartOpp;
    for (int ply = 0;; ++ply) {
        if (!LegalMoves(own, opp)) {
            if (!LegalMoves(opp, own))
                return false;
            std::swap(own, opp);
        }
        if (stopAt(ply, 64 - PopCount(own | opp))) {
            position.Own = own;
            position.Opp = opp;
            return true;
        }
        TSearch search(table, &weights);
        const std::vector<TScoredMove> scored = search.ScoreMoves(own, opp, PolicyDepth, nullptr);
        int best = scored.front().Score;
        for (const TScoredMove& move : scored)
            best = std::max(best, move.Score);
        std::vector<int> sane;
        for (const TScoredMove& move : scored)
            if (move.Score >= best - PolicyMargin)
                sane.push_back(move.Square);
        const int square = sane[std::size_t(random() % sane.size())];
        const std::uint64_t flips = Flips(own, opp, square);
        const std::uint64_t next = own | flips | SquareBit(square);
        own = opp & ~flips;
        opp = next;
    }
}

// Positions plies into games, or at empties.
std::vector<TBenchPosition> GamePositions(int count, int plies, int empties, unsigned seed,
                                          const TPatternWeights& weights) {
    std::mt19937 random(seed);
    std::vector<TBenchPosition> positions;
    while (int(positions.size()) < count) {
        TBenchPosition position;
        position.Number = int(positions.size()) + 1;
        const auto stopAt = [plies, empties](int ply, int left) { return plies >= 0 ? ply == plies : left <= empties; };
        if (PlayGame(random, weights, stopAt, position) &&
            (empties < 0 || 64 - PopCount(position.Own | position.Opp) == empties))
            positions.push_back(position);
    }
    return positions;
}

struct TOutcome {
    std::vector<double> DepthSeconds;  // CPU seconds to each midgame depth reported, [0] unused
    double SolvedSeconds = -1;         // to every move solved, -1 when not
    double SolvedWall = -1;
};

double Median(std::vector<double> values) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: ironwood-analyse [--limit SECONDS] [--hash MB] [--threads N] [--depth D] [--within SECONDS]\n"
                 "         [--search D] (--games N PLIES SEED | --empties N EMPTIES SEED | --ffo FILE [FROM [TO]])\n");
    return 2;
}

double WallSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The midgame search to depth on each position, a fresh table each.
void SearchPositions(const std::vector<TBenchPosition>& positions, int depth, int threads, std::size_t hashMb,
                     const TPatternWeights& weights, TWatchdog& watchdog, std::atomic<bool>& stop, double limit) {
    std::uint64_t nodes = 0, leadNodes = 0;
    double wall = 0, cpu = 0;
    for (const TBenchPosition& p : positions) {
        TTranspositionTable table(hashMb << 20);
        TSearchTeam team(threads, table, &weights);
        TSearchLimits limits;
        limits.MaxDepth = depth;
        limits.Stop = &stop;
        stop = false;
        watchdog.Arm(limit);
        const double cpuStart = CpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        const TSearchResult result = team.Run(p.Own, p.Opp, limits);
        const double seconds = WallSince(wallStart), cpuSeconds = CpuSeconds() - cpuStart;
        watchdog.Disarm();
        std::printf("%3d  empties %2d  threads %d  depth %2d  move %s  score %+5d  nodes %11llu  lead %11llu"
                    "  wall %.3f  cpu %.3f\n",
                    p.Number, 64 - PopCount(p.Own | p.Opp), team.Size(), result.Depth, SquareName(result.Square),
                    result.Score, static_cast<unsigned long long>(result.Nodes),
                    static_cast<unsigned long long>(team.LeadNodes()), seconds, cpuSeconds);
        std::fflush(stdout);
        nodes += result.Nodes;
        leadNodes += team.LeadNodes();
        wall += seconds;
        cpu += cpuSeconds;
    }
    std::printf("total %llu nodes, %llu on the leading thread, wall %.3f s, cpu %.3f s, %.2f M nodes a wall second\n",
                static_cast<unsigned long long>(nodes), static_cast<unsigned long long>(leadNodes), wall, cpu,
                wall > 0 ? double(nodes) / wall / 1e6 : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    double limit = 10, within = 1;
    std::size_t hashMb = 64;
    int targetDepth = 12, threads = 1, searchDepth = 0;
    bool stopAtDepth = false;
    std::vector<std::string> source;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--limit" && i + 1 < argc)
            limit = std::atof(argv[++i]);
        else if (arg == "--within" && i + 1 < argc)
            within = std::atof(argv[++i]);
        else if (arg == "--hash" && i + 1 < argc)
            hashMb = std::size_t(std::atol(argv[++i]));
        else if (arg == "--threads" && i + 1 < argc)
            threads = std::atoi(argv[++i]);
        else if (arg == "--search" && i + 1 < argc)
            searchDepth = std::atoi(argv[++i]);
        else if (arg == "--depth" && i + 1 < argc)
            targetDepth = std::atoi(argv[++i]), stopAtDepth = true;
        else
            source.push_back(arg);
    }
    if (source.empty() || limit <= 0 || targetDepth < 1 || hashMb < 1 || threads < 1 || threads > MaxThreads ||
        searchDepth < 0)
        return Usage();

    TPatternWeights weights;
    std::string error;
    if (!weights.LoadFile(IRONWOOD_WEIGHTS_FILE, error)) {
        std::fprintf(stderr, "ironwood-analyse: %s\n", error.c_str());
        return 2;
    }
    std::vector<TBenchPosition> positions;
    if ((source[0] == "--games" || source[0] == "--empties") && source.size() == 4) {
        const int count = std::atoi(source[1].c_str()), n = std::atoi(source[2].c_str());
        const unsigned seed = unsigned(std::atol(source[3].c_str()));
        if (count < 1 || n < 0 || n > 60)
            return Usage();
        positions = source[0] == "--games" ? GamePositions(count, n, -1, seed, weights)
                                           : GamePositions(count, -1, n, seed, weights);
    } else if (source[0] == "--ffo" && source.size() >= 2 && source.size() <= 4) {
        const int from = source.size() > 2 ? std::atoi(source[2].c_str()) : FirstNumberIn(source[1]);
        const int to = source.size() > 3 ? std::atoi(source[3].c_str()) : source.size() > 2 ? from : 1 << 30;
        std::vector<TFfoPosition> ffo;
        if (!ReadFfoFile(source[1], from, to, ffo, error)) {
            std::fprintf(stderr, "ironwood-analyse: %s\n", error.c_str());
            return 2;
        }
        for (const TFfoPosition& p : ffo)
            positions.push_back({p.Number, p.Own, p.Opp});
    } else {
        return Usage();
    }

    std::atomic<bool> stop{false};
    TWatchdog watchdog(stop);
    if (searchDepth > 0) {
        SearchPositions(positions, searchDepth, threads, hashMb, weights, watchdog, stop, limit);
        return 0;
    }
    std::vector<TOutcome> outcomes;
    for (const TBenchPosition& p : positions) {
        const int empties = 64 - PopCount(p.Own | p.Opp);
        const int moves = PopCount(LegalMoves(p.Own, p.Opp));
        // Each position alone: nothing of the one before in either table.
        TAnalysis fresh(hashMb << 20, &weights, threads);
        TOutcome outcome;
        std::string steps;
        stop = false;
        watchdog.Arm(limit);
        const double start = CpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        int lastDepth = 0;
        fresh.Run(p.Own, p.Opp, stop, [&](const std::vector<TAnalysedMove>& list) {
            const double seconds = CpuSeconds() - start;
            const bool allExact = std::all_of(list.begin(), list.end(), [](const TAnalysedMove& m) { return m.Exact; });
            const bool anyExact = std::any_of(list.begin(), list.end(), [](const TAnalysedMove& m) { return m.Exact; });
            if (!anyExact) {
                const int depth = list.front().Depth;
                outcome.DepthSeconds.resize(std::size_t(depth) + 1, -1);
                outcome.DepthSeconds[std::size_t(depth)] = seconds;
                lastDepth = depth;
                char text[40];
                std::snprintf(text, sizeof text, " %d:%.3f", depth, seconds);
                steps += text;
                if (stopAtDepth && depth >= targetDepth && LastMidgameDepth(empties) > depth)
                    stop = true;
            }
            if (allExact) {
                outcome.SolvedSeconds = seconds;
                outcome.SolvedWall =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            }
        });
        watchdog.Disarm();
        char solved[64] = "";
        if (outcome.SolvedSeconds >= 0)
            std::snprintf(solved, sizeof solved, "  solved %.3f (wall %.3f)", outcome.SolvedSeconds,
                          outcome.SolvedWall);
        else if (lastDepth < LastMidgameDepth(empties) || !stop)
            std::snprintf(solved, sizeof solved, "  stopped");
        else
            std::snprintf(solved, sizeof solved, "  stopped solving");
        std::printf("%3d  empties %2d  moves %2d  nodes %12llu  depth:s%s%s\n", p.Number, empties, moves,
                    static_cast<unsigned long long>(fresh.Nodes()), steps.c_str(), solved);
        std::fflush(stdout);
        outcomes.push_back(outcome);
    }

    std::vector<double> toDepth, toSolve;
    int depthWithin = 0, solvedWithin = 0, solved = 0;
    for (const TOutcome& o : outcomes) {
        // A solved position counts as deep enough.
        double seconds = o.DepthSeconds.size() > std::size_t(targetDepth) ? o.DepthSeconds[std::size_t(targetDepth)] : -1;
        if (seconds < 0 && o.SolvedSeconds >= 0)
            seconds = o.SolvedSeconds;
        if (seconds >= 0)
            toDepth.push_back(seconds);
        depthWithin += seconds >= 0 && seconds <= within;
        if (o.SolvedSeconds >= 0) {
            ++solved;
            toSolve.push_back(o.SolvedSeconds);
            solvedWithin += o.SolvedSeconds <= within;
        }
    }
    const int n = int(outcomes.size());
    std::printf("depth %d for every move within %.3g s: %d of %d (%.0f %%); reached by %zu, median %.3f s\n",
                targetDepth, within, depthWithin, n, 100.0 * depthWithin / n, toDepth.size(), Median(toDepth));
    // The unsolved count as slower than any solved.
    std::vector<double> all = toSolve;
    all.resize(std::size_t(n), 1e9);
    const double median = Median(all);
    std::printf("every move solved within %.3g s: %d of %d; solved %d, median ", within, solvedWithin, n, solved);
    if (median < 1e8)
        std::printf("%.3f s\n", median);
    else
        std::printf("past the limit\n");
    return 0;
}
