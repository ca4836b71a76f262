// The values of the history's positions: what the analyses find, kept in
// step with the history.

#include "game/GameController.h"

#include <algorithm>

void TGameController::RecordPositionScore(int positionIndex, int scoreFirstPlayer, int depth, bool exact) {
    if (positionIndex < 0 || positionIndex >= std::min(PositionCount(), PositionHistorySize))
        return;
    RecordScore(positionIndex, {std::clamp(scoreFirstPlayer, -64, 64), std::max(depth, 0), exact});
}

void TGameController::RecordScore(int index, const TPositionScore& score) {
    if (Scores.Record(index, score))
        View.ScoresChanged();
}

void TGameController::RecordAnalysis(const std::vector<TMoveScore>& scores) {
    // The report is of the analysed position, which the shown one is until
    // the history has the next: a report that comes while a move is being
    // played still belongs to the record before it.
    const int index = RecordShown;
    if (index < 0 || index >= std::min(PositionCount(), PositionHistorySize) || Positions[index].Cells != AnalysedCells)
        return;
    if (const std::optional<TPositionScore> score = PositionScoreOfReport(scores, AnalysedSide))
        RecordScore(index, *score);
}

void TGameController::ScoresFollowHistory(int newPosition) {
    const int count = std::min(PositionCount(), PositionHistorySize);
    bool changed = Scores.Cut(std::min(count, newPosition));
    if (count > 0) {
        // The history's last position is that of a finished game: its value
        // is the result, whatever analysis runs.
        const Board& last = Positions[count - 1].Cells;
        if (CountLegalMoves(last, White) == 0 && CountLegalMoves(last, Black) == 0)
            changed = Scores.Record(count - 1, FinalPositionScore(last)) || changed;
    }
    if (changed)
        View.ScoresChanged();
}
