/*
 * Turns analysis reports and finished boards into scores from the first player's side and keeps
 * one per history position, replacing a score only with better information. Cut drops the scores
 * past a shortened history and trims empty places at the tail. The spoken text is built from a
 * stored score.
 */
#include "game/ScoreHistory.h"

#include <algorithm>

namespace {

bool IsBetter(const TPositionScore& score, const TPositionScore& than) {
    // Exact beats an estimate. Of two exact scores, or two estimates of equal depth, the newcomer
    // wins, so a held depth-14 estimate yields to depth 14 or more but not to depth 12.
    if (score.Exact != than.Exact)
        return score.Exact;
    return score.Exact || score.Depth >= than.Depth;
}

}  // namespace

std::optional<TPositionScore> PositionScoreOfReport(const std::vector<TMoveScore>& scores, CellValue mover) {
    if (scores.empty())
        return std::nullopt;
    // The analyser lists the best first; the order is not trusted.
    const auto best = std::max_element(scores.begin(), scores.end(),
                                       [](const TMoveScore& a, const TMoveScore& b) { return a.Score < b.Score; });
    const bool exact = std::all_of(scores.begin(), scores.end(), [](const TMoveScore& score) { return score.Exact; });
    return TPositionScore{FirstPlayerScore(best->Score, mover), best->Depth, exact};
}

TPositionScore FinalPositionScore(const Board& cells) {
    int first = 0, second = 0;
    for (const CellValue cell : cells) {
        if (cell == FirstPlayer)
            ++first;
        else if (cell == OpponentOf(FirstPlayer))
            ++second;
    }
    // Empty squares go to the leader: 30 discs against 20 with 14 empty gives 10 + 14 = 24. A draw
    // stays 0.
    const int empty = 64 - first - second;
    int score = first - second;
    if (score > 0)
        score += empty;
    else if (score < 0)
        score -= empty;
    return {score, 0, true};
}

bool TScoreHistory::Record(int index, const TPositionScore& score) {
    if (index < 0 || index >= PositionHistorySize)
        return false;
    if (index >= Size())
        Scores.resize(std::size_t(index) + 1);
    std::optional<TPositionScore>& held = Scores[std::size_t(index)];
    // Resizing leaves the new places empty. An identical score is refused, so callers have no
    // change to report.
    if (held && (*held == score || !IsBetter(score, *held)))
        return false;
    held = score;
    return true;
}

const TPositionScore* TScoreHistory::At(int index) const {
    if (index < 0 || index >= Size() || !Scores[std::size_t(index)])
        return nullptr;
    return &*Scores[std::size_t(index)];
}

bool TScoreHistory::Cut(int count) {
    count = std::max(count, 0);
    // Empty places at the end are dropped too, so Size stays one past a score.
    const bool any = std::any_of(Scores.begin() + std::min(count, Size()), Scores.end(),
                                 [](const std::optional<TPositionScore>& score) { return score.has_value(); });
    if (count < Size())
        Scores.resize(std::size_t(count));
    while (!Scores.empty() && !Scores.back())
        Scores.pop_back();
    return any;
}

std::string SpokenPositionScore(int index, const TPositionScore* score) {
    // Appended piece by piece: MinGW's GCC 12 at -O3 warns falsely
    // (-Wrestrict) about a literal concatenated with a number.
    std::string text = index == 0 ? "Начало игры" : "Ход ";
    if (index != 0)
        text += std::to_string(index);
    if (!score) {
        text += ": оценки нет";
        return text;
    }
    if (score->Score == 0) {
        text += ": 0, равная позиция";
    } else {
        text += ": +";
        // The magnitude follows a plus sign, and the favoured side is named by comparing the sign
        // with the first player's colour.
        text += std::to_string(score->Score > 0 ? score->Score : -score->Score);
        text += (score->Score > 0) == (FirstPlayer == White) ? " в пользу белых" : " в пользу чёрных";
    }
    if (score->Exact) {
        text += ", точно";
    } else {
        text += ", глубина ";
        text += std::to_string(score->Depth);
    }
    return text;
}
