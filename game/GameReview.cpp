/*
 * Turns a game's history into review positions, scores each played move against the best move of
 * an analyser's report, and words the results. ReviewPositions keeps the records that follow the
 * one before by one legal move. TGameReview asks its source about these positions one at a time:
 * AskNext starts a position, and Update polls the source until Enough accepts a report, which
 * VerdictOf turns into a verdict before the next position is asked. The status leaves Running
 * once, for Done, Failed or Cancelled, because Update and Cancel act only while running.
 */
#include "game/GameReview.h"

#include "game/AnalysisMarks.h"
#include "game/Rules.h"

#include <algorithm>

namespace {

// The square as the move list writes it: "C:4".
std::string SquareText(int row, int column) { return {char('A' + column), ':', char('1' + row)}; }

// Enough compares this count with ExactEmpties to tell an endgame position.
int Empties(const Board& cells) { return int(std::count(cells.begin(), cells.end(), Empty)); }

}  // namespace

std::vector<TReviewPosition> ReviewPositions(const PositionHistory& history, int moves) {
    std::vector<TReviewPosition> positions;
    // Record 0 has no move before it. The PositionHistorySize bound keeps a moves count larger
    // than the history from indexing past its end.
    for (int record = 1; record <= moves && record < PositionHistorySize; ++record) {
        const Board& before = history[record - 1].Cells;
        const Board& after = history[record].Cells;
        // Counts squares that were empty before and are filled after; flipped discs don't count,
        // so a move shows as exactly one added disc.
        int added = -1, count = 0;
        for (int cell = 0; cell < 64; ++cell)
            if (before[cell] == Empty && after[cell] != Empty) {
                added = cell;
                ++count;
            }
        // A record identical to the one before (count 0) or with two new discs (count 2) is left
        // out.
        if (count != 1)
            continue;
        // The added disc's colour is taken as the mover, so a pass between records needs no
        // handling.
        const CellValue mover = CellValue(after[added]);
        // Cells are row-major: cell 26 gives row 3, column 2.
        const int row = added / 8, column = added % 8;
        if (!IsLegalMove(before, mover, row, column))
            continue;
        positions.push_back({record, before, mover, row, column});
    }
    return positions;
}

TMoveMark TMoveVerdict::Mark() const {
    const int loss = Loss();
    // With MistakeLoss 6 and BlunderLoss 12, a loss of 12 is a blunder, 7 a mistake and 5 no mark.
    return loss >= BlunderLoss ? TMoveMark::Blunder : loss >= MistakeLoss ? TMoveMark::Mistake : TMoveMark::None;
}

std::optional<TMoveVerdict> VerdictOf(const TReviewPosition& position, const std::vector<TMoveScore>& scores) {
    const auto played = std::find_if(scores.begin(), scores.end(), [&](const TMoveScore& score) {
        return score.Row == position.Row && score.Column == position.Column;
    });
    // With no verdict, Update still advances past the position, so it counts as reviewed.
    if (played == scores.end())
        return std::nullopt;
    // Reports come best first; the maximum is taken all the same, so that a
    // report mixing exact and estimated scores never makes a loss negative.
    const TMoveScore& best = *std::max_element(
        scores.begin(), scores.end(), [](const TMoveScore& a, const TMoveScore& b) { return a.Score < b.Score; });
    TMoveVerdict verdict;
    verdict.MoveNumber = position.MoveNumber;
    verdict.Mover = position.Mover;
    verdict.Row = position.Row;
    verdict.Column = position.Column;
    // max_element returns the first of equal maxima, which makes the best square the first of the
    // equal ones.
    verdict.BestRow = best.Row;
    verdict.BestColumn = best.Column;
    verdict.BestScore = best.Score;
    verdict.PlayedScore = played->Score;
    verdict.Depth = played->Depth;
    verdict.Exact = played->Exact && best.Exact;
    return verdict;
}

TGameReview::TGameReview(std::vector<TReviewPosition> positions, std::unique_ptr<TAnalysisSource> source,
                         TReviewLimits limits, TClock::time_point now)
    : Asked(std::move(positions)), Source(std::move(source)), Limits(limits) {
    AskNext(now);
}

TGameReview::~TGameReview() = default;

// Once Next reaches Total the review is done and the source stops. Otherwise the number the source
// returns is kept, so that reports can be matched to this position, and the timer restarts.
void TGameReview::AskNext(TClock::time_point now) {
    if (Next >= Total()) {
        State = TStatus::Done;
        Source->Stop();
        return;
    }
    const TReviewPosition& position = Asked[std::size_t(Next)];
    Number = Source->Analyse(position.Cells, position.Mover);
    Started = now;
}

bool TGameReview::Enough(const TAnalysisState& state, TClock::time_point now) const {
    // With the defaults, a position with 20 empties is taken once every move is searched 8 plies
    // or solved; one with 16 empties only once every move is solved.
    if (state.Finished || now - Started >= Limits.TimeCap)
        return true;
    const bool endgame = Empties(Asked[std::size_t(Next)].Cells) <= Limits.ExactEmpties;
    return std::all_of(state.Scores.begin(), state.Scores.end(), [&](const TMoveScore& score) {
        return score.Exact || (!endgame && score.Depth >= Limits.Depth);
    });
}

bool TGameReview::Update(TClock::time_point now) {
    if (State != TStatus::Running)
        return false;
    const TAnalysisState state = Source->State();
    if (state.Failure) {
        State = TStatus::Failed;
        Failure = LibraryFailureMessage(Source->LibraryPath(), *state.Failure);
        return true;
    }
    // A report counts only if it is about the position number this review asked for and holds
    // scores, so a leftover report of the previous position is ignored.
    const bool current = state.Position == Number && !state.Scores.empty();
    if (!current) {
        // Without a current report the review waits for NoReportLimit, counted from the ask, then
        // stops the source and fails.
        if (now - Started < Limits.NoReportLimit)
            return false;
        Source->Stop();
        State = TStatus::Failed;
        const std::string& path = Source->LibraryPath();
        const std::size_t slash = path.find_last_of("/\\");
        // Only the part after the last slash or backslash is shown: "a/b" gives "b".
        Failure = "Библиотека " + (slash == std::string::npos ? path : path.substr(slash + 1)) +
                  " не оценила ходы позиции за " +
                  std::to_string(std::chrono::duration_cast<std::chrono::seconds>(Limits.NoReportLimit).count()) +
                  " с";
        return true;
    }
    if (!Enough(state, now))
        return false;
    const TReviewPosition& position = Asked[std::size_t(Next)];
    // The host checked the report: every legal move is in it, the played one too.
    if (const std::optional<TMoveVerdict> verdict = VerdictOf(position, state.Scores))
        Found.push_back(*verdict);
    // Advanced even when VerdictOf found nothing, which is why Reviewed can exceed the number of
    // verdicts.
    ++Next;
    AskNext(now);
    return true;
}

void TGameReview::Cancel() {
    if (State != TStatus::Running)
        return;
    Source->Stop();
    State = TStatus::Cancelled;
}

const TMoveVerdict* TGameReview::VerdictOfMove(int moveNumber) const {
    const auto found = std::find_if(Found.begin(), Found.end(),
                                    [moveNumber](const TMoveVerdict& v) { return v.MoveNumber == moveNumber; });
    // The pointer points into Found, so it holds only until Update adds the next verdict.
    return found == Found.end() ? nullptr : &*found;
}

// --- Texts.

TReviewSummary SummaryOf(const std::vector<TMoveVerdict>& verdicts, CellValue mover) {
    TReviewSummary summary;
    for (const TMoveVerdict& verdict : verdicts) {
        if (verdict.Mover != mover)
            continue;
        const int loss = verdict.Loss();
        ++summary.Moves;
        summary.TotalLoss += loss;
        // Mark returns one value, so a blunder adds to Blunders and never to Mistakes.
        summary.Mistakes += verdict.Mark() == TMoveMark::Mistake;
        summary.Blunders += verdict.Mark() == TMoveMark::Blunder;
        // The strict comparison keeps the earliest of equal losses; when every loss is 0,
        // WorstMove stays 0.
        if (loss > summary.WorstLoss) {
            summary.WorstLoss = loss;
            summary.WorstMove = verdict.MoveNumber;
        }
    }
    return summary;
}

std::string SummaryText(const TReviewSummary& summary, CellValue mover) {
    std::string text = mover == White ? "Белые: " : "Чёрные: ";
    if (summary.Moves == 0)
        return text + "ходов не разобрано";
    // One decimal, with the Russian comma: whole tenths, rounded.
    const int tenths = (summary.TotalLoss * 10 + summary.Moves / 2) / summary.Moves;
    text += "средняя потеря " + std::to_string(tenths / 10) + "," + std::to_string(tenths % 10);
    text += "; ошибок " + std::to_string(summary.Mistakes) + ", грубых " + std::to_string(summary.Blunders);
    // WorstMove 0 means no move lost anything, so the worst move is left out.
    if (summary.WorstMove > 0)
        text += "; худший ход " + std::to_string(summary.WorstMove) + " (" + ScoreText(-summary.WorstLoss) + ")";
    return text;
}

std::string ReviewSummaryText(const TGameReview& review) {
    std::string heading;
    switch (review.Status()) {
    case TGameReview::TStatus::Done: heading = "Разбор партии:"; break;
    case TGameReview::TStatus::Cancelled:
        heading = "Разбор прерван, разобрано ходов: " + std::to_string(review.Reviewed()) + " из " +
                  std::to_string(review.Total()) + ":";
        break;
    case TGameReview::TStatus::Running:
    // No summary while running or after a failure.
    case TGameReview::TStatus::Failed: return {};
    }
    return heading + "\n" + SummaryText(SummaryOf(review.Verdicts(), White), White) + "\n" +
           SummaryText(SummaryOf(review.Verdicts(), Black), Black);
}

std::string MarkWord(TMoveMark mark) {
    switch (mark) {
    case TMoveMark::Mistake: return "ошибка";
    case TMoveMark::Blunder: return "грубая ошибка";
    case TMoveMark::None: break;
    }
    return {};
}

std::string VerdictTip(const TMoveVerdict& verdict) {
    // Loss is 0 when the played move scored at least as high as the best.
    if (verdict.Loss() == 0)
        return "Лучший ход (" + ScoreText(verdict.PlayedScore) + ")";
    return "Лучше: " + SquareText(verdict.BestRow, verdict.BestColumn) + " (" + ScoreText(verdict.BestScore) +
           "), сыграно: " + ScoreText(verdict.PlayedScore);
}

std::string SpokenVerdict(const TMoveVerdict& verdict) {
    const int loss = verdict.Loss();
    if (loss == 0)
        return ", лучший ход";
    // No mark gives an empty word, so the text reads "потеря" followed by the negated loss.
    const std::string word = MarkWord(verdict.Mark());
    return ", " + (word.empty() ? std::string("потеря ") : word + ": ") + ScoreText(-loss) + ", лучше " +
           SquareText(verdict.BestRow, verdict.BestColumn);
}
