#pragma once
// "Разбор партии": every move of the game scored against the best move of
// its position. The positions go one at a time to an analyser of their own
// (TAnalysisSource); one report of a position scores every legal move, so
// it gives both the best score and the played move's score. The controller
// feeds the review the analyser's wakes; the window only shows the results.

#include "board/Board.h"
#include "host/Analyser.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A move of the game as the review asks about it: the position before it.
struct TReviewPosition {
    int MoveNumber = 0;  // 1..60: also its line in the move list
    Board Cells{};       // before the move
    CellValue Mover = Black;
    int Row = 0, Column = 0;  // the square played
    bool operator==(const TReviewPosition&) const = default;
};

// The moves of the first moves records of history: each record after the
// one before by a legal move of the colour of the disc it added (so a pass
// in between needs nothing of its own). A record that does not follow so
// (a saved game may hold anything) is left out.
std::vector<TReviewPosition> ReviewPositions(const PositionHistory& history, int moves);

// Losses in discs from which a move is marked; below: no mark.
inline constexpr int MistakeLoss = 6;
inline constexpr int BlunderLoss = 12;
enum class TMoveMark { None, Mistake, Blunder };

// What the review found of one move. Scores are final disc differences from
// the mover's side.
struct TMoveVerdict {
    int MoveNumber = 0;
    CellValue Mover = Black;
    int Row = 0, Column = 0;          // played
    int BestRow = 0, BestColumn = 0;  // the best of the report, first of the equal ones
    int BestScore = 0;
    int PlayedScore = 0;
    int Depth = 0;       // the plies the played move was searched
    bool Exact = false;  // both scores solved to the end
    bool operator==(const TMoveVerdict&) const = default;

    // What the move gave away: the best score less the played one, 0 when
    // the played move scored as high.
    int Loss() const { return BestScore > PlayedScore ? BestScore - PlayedScore : 0; }
    TMoveMark Mark() const;
};

// The verdict of a move from a report on its position (the report holds
// every legal move); nothing when the played square is not in it.
std::optional<TMoveVerdict> VerdictOf(const TReviewPosition& position, const std::vector<TMoveScore>& scores);

// When a position's analysis is taken and the review goes to the next one.
// A report is taken once every move is searched Depth plies or solved; in a
// position of ExactEmpties empties or fewer, once every move is solved;
// also when the library has finished by itself. After TimeCap the first
// report there is taken, so a slow position costs at most about that much.
// No report at all for NoReportLimit: the library hangs, and the review
// ends as failed.
struct TReviewLimits {
    int Depth = 8;
    int ExactEmpties = 16;
    std::chrono::milliseconds TimeCap{2000};
    std::chrono::milliseconds NoReportLimit{30000};
};

class TGameReview {
public:
    using TClock = std::chrono::steady_clock;
    enum class TStatus { Running, Done, Cancelled, Failed };

    // Owns source, which analyses nothing else. Asks for the first position
    // at once; positions may be empty (the review is done at once).
    TGameReview(std::vector<TReviewPosition> positions, std::unique_ptr<TAnalysisSource> source,
                TReviewLimits limits, TClock::time_point now);
    ~TGameReview();
    TGameReview(const TGameReview&) = delete;
    TGameReview& operator=(const TGameReview&) = delete;

    // Reads the source's state and moves on as the limits say: at a wake of
    // the analyser, and now and then meanwhile for the time limits. True
    // when anything the window shows changed (a verdict, the status).
    bool Update(TClock::time_point now);
    // Stops the analysis; the verdicts found stay.
    void Cancel();

    TStatus Status() const { return State; }
    bool Running() const { return State == TStatus::Running; }
    const std::vector<TReviewPosition>& Positions() const { return Asked; }
    // One per position reviewed so far, in the order of the moves.
    const std::vector<TMoveVerdict>& Verdicts() const { return Found; }
    // The positions dealt with: Verdicts().size() and any left out.
    int Reviewed() const { return Next; }
    int Total() const { return int(Asked.size()); }
    const std::string& LibraryPath() const { return Source->LibraryPath(); }
    // Failed: what happened, worded with the library's name.
    const std::string& FailureText() const { return Failure; }
    // The verdict of move number moveNumber, or null.
    const TMoveVerdict* VerdictOfMove(int moveNumber) const;

private:
    void AskNext(TClock::time_point now);
    bool Enough(const TAnalysisState& state, TClock::time_point now) const;

    std::vector<TReviewPosition> Asked;
    std::unique_ptr<TAnalysisSource> Source;
    TReviewLimits Limits;
    std::vector<TMoveVerdict> Found;
    int Next = 0;                 // the position under analysis
    std::uint64_t Number = 0;     // its number from the source
    TClock::time_point Started;   // when it was asked for
    TStatus State = TStatus::Running;
    std::string Failure;
};

// --- The texts, so that the list, the screen reader and the tests agree.

// A player's moves reviewed, summed up.
struct TReviewSummary {
    int Moves = 0;
    int TotalLoss = 0;
    int Mistakes = 0;  // marked "ошибка" (blunders not counted here)
    int Blunders = 0;
    int WorstMove = 0;  // the move number of the biggest loss; 0: no loss at all
    int WorstLoss = 0;
};
TReviewSummary SummaryOf(const std::vector<TMoveVerdict>& verdicts, CellValue mover);
// "Белые: средняя потеря 1,4; ошибок 2, грубых 1; худший ход 23 (−14)",
// "Чёрные: ходов не разобрано".
std::string SummaryText(const TReviewSummary& summary, CellValue mover);

// What the window shows once the review has ended (done or cancelled): a
// heading, then SummaryText of White and of Black, a line each; empty while
// it runs or after a failure.
std::string ReviewSummaryText(const TGameReview& review);

// "ошибка", "грубая ошибка"; empty for no mark.
std::string MarkWord(TMoveMark mark);
// The move's tooltip: "Лучше: C:4 (+6), сыграно: +2"; "Лучший ход (+6)" when
// nothing better was found.
std::string VerdictTip(const TMoveVerdict& verdict);
// What a screen reader hears after the list line: ", ошибка: −8, лучше C:4",
// ", потеря −2, лучше C:4", ", лучший ход".
std::string SpokenVerdict(const TMoveVerdict& verdict);
