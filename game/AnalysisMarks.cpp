/*
 * Answers questions about one analysis's score list and turns it into the status-area and
 * screen-reader texts. ScoreAt finds a square's entry by linear search. IsBest and Depth both take
 * the highest score with max_element, so SpokenScore and DepthText agree on the best square.
 */
#include "game/AnalysisMarks.h"

#include <algorithm>

const TMoveScore* TAnalysisMarks::ScoreAt(int row, int column) const {
    const auto found = std::find_if(Scores.begin(), Scores.end(), [&](const TMoveScore& score) {
        return score.Row == row && score.Column == column;
    });
    // The pointer points into Scores and holds only until that vector changes.
    return found == Scores.end() ? nullptr : &*found;
}

bool TAnalysisMarks::IsBest(int row, int column) const {
    const TMoveScore* score = ScoreAt(row, column);
    if (!score)
        return false;
    // The analyser lists the best first; the order is not trusted for ties.
    const auto best = std::max_element(Scores.begin(), Scores.end(),
                                       [](const TMoveScore& a, const TMoveScore& b) { return a.Score < b.Score; });
    // Ties count: with scores +4, +4 and −2, both +4 squares are best.
    return score->Score == best->Score;
}

bool TAnalysisMarks::Exact() const {
    return !Scores.empty() &&
           std::all_of(Scores.begin(), Scores.end(), [](const TMoveScore& score) { return score.Exact; });
}

int TAnalysisMarks::Depth() const {
    if (Scores.empty())
        return 0;
    // On a tie max_element keeps the first entry, so the depth comes from the earliest top score.
    const auto best = std::max_element(Scores.begin(), Scores.end(),
                                       [](const TMoveScore& a, const TMoveScore& b) { return a.Score < b.Score; });
    return best->Depth;
}

std::string ScoreText(int score) {
    if (score == 0)
        return "0";
    // Appended rather than "+" + number: MinGW's GCC 12 at -O3 warns
    // falsely (-Wrestrict) about the concatenation.
    std::string text = score > 0 ? "+" : "\u2212";
    text += std::to_string(score > 0 ? score : -score);
    return text;
}

std::string DepthText(const TAnalysisMarks& marks) {
    if (marks.Empty())
        return {};
    if (marks.Exact())
        return "точно";
    return "глубина " + std::to_string(marks.Depth());
}

std::string SpokenScore(const TAnalysisMarks& marks, int row, int column) {
    const TMoveScore* score = marks.ScoreAt(row, column);
    if (!score)
        return {};
    std::string text = ScoreText(score->Score);
    if (score->Exact)
        text += ", точно";
    // A lone score from the live analysis is not called best, having nothing to beat; under
    // BestOnly the single square is.
    if (marks.IsBest(row, column) && (marks.BestOnly || marks.Scores.size() > 1))
        text += ", лучший ход";
    return text;
}
