// ironwood-ffo [--limit SECONDS] [--hash MB] [--weights FILE|none] FILE [FROM [TO]]: solves the
// positions of an FFO-style file exactly on one thread and prints, per
// position, the move and score found against the file's, the nodes, the CPU
// time and the nodes per second, then the sums. Positions are numbered from
// the first number in the file name ("ffo-40-59.obf": the first is #40), else
// from 1; FROM and TO pick a range of those numbers. A position that runs
// past the limit (60 s of CPU time by default) is stopped and reported as
// such. The solver orders its moves high in the tree by the weights file
// given (the one built into the libraries by default; "none" for the
// mobility ordering alone). Exits 1 when a finished position's score or move differs from the
// file's.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Endgame.h"
#include "plugin/ironwood/PatternWeights.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace ironwood;

namespace {

struct TFfoPosition {
    int Number = 0;
    std::uint64_t Own = 0, Opp = 0;
    int Score = 0;
    std::vector<int> BestSquares;  // every move of the file with the best score
};

// One line: 64 squares of 'X', 'O', '-', a space, the side to move and ';',
// then "A2:+38;" entries best first. False for a line that does not read so.
bool ParseLine(const std::string& line, TFfoPosition& position) {
    if (line.size() < 66 || line[64] != ' ')
        return false;
    const char mover = char(std::toupper(static_cast<unsigned char>(line[65])));
    if (mover != 'X' && mover != 'O')
        return false;
    const char other = mover == 'X' ? 'O' : 'X';
    for (int square = 0; square < 64; ++square) {
        const char c = char(std::toupper(static_cast<unsigned char>(line[std::size_t(square)])));
        if (c == mover)
            position.Own |= SquareBit(square);
        else if (c == other)
            position.Opp |= SquareBit(square);
        else if (c != '-')
            return false;
    }
    std::string rest = line.substr(66);
    std::replace(rest.begin(), rest.end(), ';', ' ');
    std::istringstream moves(rest);
    std::string entry;
    bool first = true;
    while (moves >> entry) {
        const std::size_t colon = entry.find(':');
        if (colon != 2)
            return false;
        const int square = ParseSquare(entry.substr(0, 2).c_str());
        const int score = std::atoi(entry.c_str() + 3);
        if (square == NoSquare)
            return false;
        if (first)
            position.Score = score;
        if (score == position.Score)
            position.BestSquares.push_back(square);
        first = false;
    }
    return !first;
}

int FirstNumberIn(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(name[i])))
            return std::atoi(name.c_str() + i);
    return 1;
}

double CpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

// Raises stop once the process has used seconds of CPU time since Arm, until
// Disarm: on a shared machine the wall clock would stop a search that has
// hardly run.
class TWatchdog {
public:
    explicit TWatchdog(std::atomic<bool>& stop) : Stop(stop), Thread([this] { Run(); }) {}
    ~TWatchdog() {
        {
            std::lock_guard lock(Mutex);
            Quit = true;
        }
        Wake.notify_all();
        Thread.join();
    }
    void Arm(double seconds) {
        std::lock_guard lock(Mutex);
        Deadline = CpuSeconds() + seconds;
        Armed = true;
    }
    void Disarm() {
        std::lock_guard lock(Mutex);
        Armed = false;
    }

private:
    void Run() {
        std::unique_lock lock(Mutex);
        while (!Quit) {
            Wake.wait_for(lock, std::chrono::milliseconds(50));
            if (Armed && CpuSeconds() >= Deadline) {
                Stop = true;
                Armed = false;
            }
        }
    }
    std::atomic<bool>& Stop;
    std::mutex Mutex;
    std::condition_variable Wake;
    double Deadline = 0;
    bool Armed = false, Quit = false;
    std::thread Thread;
};

}  // namespace

int main(int argc, char** argv) {
    double limit = 60;
    std::size_t hashMb = 32;
    std::string weightsPath = IRONWOOD_WEIGHTS_FILE;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--limit" && i + 1 < argc)
            limit = std::atof(argv[++i]);
        else if (arg == "--hash" && i + 1 < argc)
            hashMb = std::size_t(std::atol(argv[++i]));
        else if (arg == "--weights" && i + 1 < argc)
            weightsPath = argv[++i];
        else
            rest.push_back(arg);
    }
    if (rest.empty() || rest.size() > 3 || limit <= 0) {
        std::fprintf(stderr, "usage: ironwood-ffo [--limit SECONDS] [--hash MB] [--weights FILE|none] FILE [FROM [TO]]\n");
        return 2;
    }
    std::ifstream file(rest[0]);
    if (!file) {
        std::fprintf(stderr, "cannot open %s\n", rest[0].c_str());
        return 2;
    }
    const int base = FirstNumberIn(rest[0]);
    const int from = rest.size() > 1 ? std::atoi(rest[1].c_str()) : base;
    const int to = rest.size() > 2 ? std::atoi(rest[2].c_str()) : rest.size() > 1 ? from : 1 << 30;

    std::vector<TFfoPosition> positions;
    std::string line;
    for (int number = base; std::getline(file, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        TFfoPosition position;
        position.Number = number;
        if (!ParseLine(line, position)) {
            std::fprintf(stderr, "%s: line %d does not read as a position\n", rest[0].c_str(), number - base + 1);
            return 2;
        }
        if (number >= from && number <= to)
            positions.push_back(position);
    }

    TEndgameSolver solver(hashMb << 20);
    TPatternWeights weights;
    if (weightsPath != "none") {
        std::string error;
        if (!weights.LoadFile(weightsPath, error)) {
            std::fprintf(stderr, "ironwood-ffo: %s\n", error.c_str());
            return 2;
        }
        solver.UseWeights(&weights);
    }
    std::atomic<bool> stop{false};
    TWatchdog watchdog(stop);
    std::printf("  #  empties  move  score  file        nodes    cpu s   M nodes/s\n");
    std::fflush(stdout);
    bool allRight = true;
    std::uint64_t totalNodes = 0;
    double totalSeconds = 0;
    for (const TFfoPosition& p : positions) {
        solver.Clear();
        stop = false;
        watchdog.Arm(limit);
        const double start = CpuSeconds();
        const TEndgameResult result = solver.Solve(p.Own, p.Opp, -64, 64, &stop);
        const double seconds = CpuSeconds() - start;
        watchdog.Disarm();
        totalNodes += result.Nodes;
        totalSeconds += seconds;
        const int empties = 64 - PopCount(p.Own | p.Opp);
        if (result.Aborted) {
            std::printf("%3d  %7d  stopped at %.0f s   %+4d %12llu %8.2f %11.2f\n", p.Number, empties, limit, p.Score,
                        static_cast<unsigned long long>(result.Nodes), seconds,
                        seconds > 0 ? double(result.Nodes) / seconds / 1e6 : 0.0);
            std::fflush(stdout);
            continue;
        }
        bool moveRight = false;
        for (int square : p.BestSquares)
            moveRight = moveRight || square == result.BestSquare;
        const bool right = moveRight && result.Score == p.Score;
        allRight = allRight && right;
        std::printf("%3d  %7d  %4s  %+5d  %+4d %12llu %8.2f %11.2f%s\n", p.Number, empties, SquareName(result.BestSquare),
                    result.Score, p.Score, static_cast<unsigned long long>(result.Nodes), seconds,
                    seconds > 0 ? double(result.Nodes) / seconds / 1e6 : 0.0, right ? "" : "  WRONG");
        std::fflush(stdout);
    }
    std::printf("total %llu nodes, %.2f s CPU, %.2f M nodes/s\n", static_cast<unsigned long long>(totalNodes),
                totalSeconds, totalSeconds > 0 ? double(totalNodes) / totalSeconds / 1e6 : 0.0);
    return allRight ? 0 : 1;
}
