#pragma once
// What the window shows of an analysis: each legal square of the side that
// moves with its score, the best squares standing out, and how deep the
// search reached. The texts are made here, so that the board, the screen
// reader and the tests say the same thing.

#include "host/Analyser.h"

#include <string>
#include <vector>

struct TAnalysisMarks {
    // The scores of the side that moves, best first; empty: nothing shown.
    std::vector<TMoveScore> Scores;
    // "Лучший ход": Scores holds the one square it marks.
    bool BestOnly = false;
    bool operator==(const TAnalysisMarks&) const = default;

    bool Empty() const { return Scores.empty(); }
    // The square's score, or null when it has none.
    const TMoveScore* ScoreAt(int row, int column) const;
    // One of the squares of the highest score.
    bool IsBest(int row, int column) const;
    // Every score solved to the game's end.
    bool Exact() const;
    // The plies searched after the best move.
    int Depth() const;
};

// "+4", "−2" (with the minus sign U+2212), "0".
std::string ScoreText(int score);
// For the status area: "глубина 14", "точно" once every score is exact;
// empty without scores.
std::string DepthText(const TAnalysisMarks& marks);
// What a screen reader hears after the square's content: "+4", "−2, точно",
// "+4, лучший ход"; empty for a square without a score.
std::string SpokenScore(const TAnalysisMarks& marks, int row, int column);
