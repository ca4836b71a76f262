#pragma once
// The results of a match for its two libraries, and their table.

#include "match/GameRecord.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

struct TTally {
    int Wins = 0, Draws = 0, Losses = 0;
    int Games() const { return Wins + Draws + Losses; }
};

struct TLibraryResults {
    std::string Name;
    TTally All, AsWhite, AsBlack;
    double DiscDifference = 0;  // the sum over its games of its discs minus the other's
    std::vector<double> MoveMillis;
    double ToldMaxMillis = 0;
    std::array<int, FaultKinds> Faults{};

    double Score() const;  // 0..1: wins and half the draws per game
    double MeanDiscDifference() const;
};

// The Elo difference that a score stands for, with the bounds of its 95 %
// interval from the spread of the game results; none for a score of 0 or 1.
struct TEloEstimate {
    std::optional<double> Difference, Low, High;
};
TEloEstimate EloOf(const TTally& tally);

// A fault with the game and the move it happened at.
struct TFaultEntry {
    int Game, Move, Library;
    TFault Kind;
    std::string Detail;
};

struct TMatchResults {
    std::array<TLibraryResults, 2> Libraries;  // [0] A, [1] B
    TEloEstimate Elo;                          // A over B
    std::vector<TFaultEntry> Faults;
    std::vector<std::string> VoidGames;  // "game 7: why"
    std::vector<std::string> Unsaved;    // saved games that could not be written
    int Games = 0;                       // with a result
};

TMatchResults Summarise(const std::vector<TGameRecord>& records, const std::array<std::string, 2>& names);

// Nearest rank: the smallest value at or above the fraction of the values.
double Percentile(std::vector<double> values, double fraction);

std::string ResultsTable(const TMatchResults& results);
// more: further members, "name":value,..., written after the totals.
std::string ResultsJson(const TMatchResults& results, const std::string& more = "");
