/*
 * Makes distinct, balanced openings for measuring. Each candidate is a random line of plies; the
 * position it reaches is reduced to the least of its eight symmetric forms and then judged by a
 * fixed-depth search. MakeOpenings keeps one random generator, one search and its table for all
 * draws, so the seed, settings and weights fix the whole output. Its kept set holds canonical
 * positions, so a mirror or rotation of an opening already kept counts as a miss.
 */
#include "plugin/ironwood/train/Openings.h"

#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Evaluation.h"
#include "plugin/ironwood/Search.h"
#include "plugin/ironwood/TranspositionTable.h"

#include <cstdlib>
#include <random>
#include <set>
#include <utility>

namespace ironwood::train {

namespace {

// Square (row, column) moved by symmetry s: bit 0 swaps row and column,
// bit 1 mirrors the rows, bit 2 the columns.
std::uint64_t Transformed(std::uint64_t set, int s) {
    std::uint64_t result = 0;
    for (; set; set = WithoutFirst(set)) {
        const int square = FirstSquare(set);
        // Swapping comes before both mirrors. For example, square 1 (row 0, column 1) under s = 7
        // is swapped to (1, 0), rows-mirrored to (6, 0), then columns-mirrored to (6, 7): square
        // 55.
        int row = square / 8, column = square % 8;
        if (s & 1)
            std::swap(row, column);
        if (s & 2)
            row = 7 - row;
        if (s & 4)
            column = 7 - column;
        result |= SquareBit(row * 8 + column);
    }
    return result;
}

// A random line of plies from the start: its squares and the position it
// reaches; empty when a side had to pass or the game ended on the way.
struct TLine {
    std::vector<int> Squares;
    std::uint64_t Own = StartOwn, Opp = StartOpp;
};

// Resetting line first means a failed draw never leaves squares behind from an earlier line.
bool DrawLine(std::mt19937_64& random, int plies, TLine& line) {
    line = TLine{};
    for (int ply = 0; ply < plies; ++ply) {
        std::uint64_t moves = LegalMoves(line.Own, line.Opp);
        const int count = PopCount(moves);
        if (count == 0)
            return false;
        // Picks the moves' bits in square order; with four moves and a draw of 6, two are skipped
        // and the third-lowest square is played.
        for (int skip = int(random() % std::uint64_t(count)); skip > 0; --skip)
            moves = WithoutFirst(moves);
        const int square = FirstSquare(moves);
        const std::uint64_t flipped = Flips(line.Own, line.Opp, square);
        const std::uint64_t own = line.Own | flipped | SquareBit(square), opp = line.Opp & ~flipped;
        // Sides swap after every ply, so Own is always the side to move.
        line.Own = opp;
        line.Opp = own;
        line.Squares.push_back(square);
    }
    // Also fails when the reached position's side to move must pass, so every opening returned can
    // be played on at once.
    return LegalMoves(line.Own, line.Opp) != 0;
}

}  // namespace

std::string TranscriptSquareName(int square) {
    // Square 37 gives column 5 and row 4, so "f4".
    return {char('a' + square % 8), char('8' - square / 8)};
}

std::pair<std::uint64_t, std::uint64_t> CanonicalPosition(std::uint64_t own, std::uint64_t opp) {
    std::pair<std::uint64_t, std::uint64_t> least{own, opp};
    // s starts at 1 because least already holds the untransformed pair; std::min compares own
    // first, then opp.
    for (int s = 1; s < 8; ++s)
        least = std::min(least, std::pair{Transformed(own, s), Transformed(opp, s)});
    return least;
}

std::vector<std::string> MakeOpenings(const TOpeningSettings& settings, const TPatternWeights* weights,
                                      std::uint64_t seed) {
    std::mt19937_64 random(seed);
    TTranspositionTable table(16 << 20);
    TSearch search(table, weights);
    std::set<std::pair<std::uint64_t, std::uint64_t>> kept;
    std::vector<std::string> openings;
    TLine line;
    // The misses count resets to zero on every kept opening, so the run ends only after a thousand
    // failures in a row.
    for (int misses = 0; int(openings.size()) < settings.Count && misses < 1000;) {
        if (!DrawLine(random, settings.Plies, line)) {
            ++misses;
            continue;
        }
        const auto canonical = CanonicalPosition(line.Own, line.Opp);
        if (kept.count(canonical)) {
            ++misses;
            continue;
        }
        TSearchLimits limits;
        limits.MaxDepth = settings.Depth;
        const int score = search.Run(line.Own, line.Opp, limits).Score;
        // A score of exactly WithinDiscs discs is still kept.
        if (std::abs(score) > settings.WithinDiscs * DiscValue) {
            ++misses;
            continue;
        }
        misses = 0;
        kept.insert(canonical);
        std::string transcript;
        for (int square : line.Squares)
            transcript += TranscriptSquareName(square);
        openings.push_back(transcript);
    }
    return openings;
}

}  // namespace ironwood::train
