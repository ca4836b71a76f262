// The controller's side of "Разбор партии": starting the review of the game's
// moves, moving it on at each wake, cancelling it, and dropping it once the
// game is another.

#include "game/GameController.h"

#include "platform/SharedLibrary.h"

void TGameController::ReviewGameClick() {
    if (!AnalysisFactory)
        return;
    // The list holds a line for every move played and two more.
    std::vector<TReviewPosition> positions = ReviewPositions(Positions, int(Lines.size()) - 2);
    if (positions.empty()) {
        View.ShowMessage("В партии ещё нет ходов", "Ошибка", MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    const std::string library = AnalysisLibrary();
    if (library.empty()) {
        View.ShowMessage(std::string("Не найдена библиотека для разбора партии: рядом с программой нет Ironwood1") +
                             SharedLibrarySuffix + " ... Ironwood5" + SharedLibrarySuffix,
                         "Ошибка", MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    // A process of its own, beside the live analysis and the players, which
    // go on as they were. No core is kept for it: on two cores a computer
    // thinking or the live analysis slows the review (each search has one
    // thread), rather than the review slowing them; alone, the review has a
    // core to itself and the window keeps the other.
    GameReviewRun.reset();  // a review running is replaced, its process ended
    TGameView& view = View;
    std::unique_ptr<TAnalysisSource> source = AnalysisFactory(library, [&view] { view.PostAnalysisWake(); });
    if (!source)
        return;
    GameReviewRun = std::make_unique<TGameReview>(std::move(positions), std::move(source), ReviewLimits,
                                                  TGameReview::TClock::now());
    View.ReviewChanged();
}

void TGameController::CancelReview() {
    if (!IsReviewing())
        return;
    GameReviewRun->Cancel();
    View.ReviewChanged();
}

void TGameController::ReviewWake() {
    if (!IsReviewing() || !GameReviewRun->Update(TGameReview::TClock::now()))
        return;
    // What the review found is the graph's too: the position before each
    // move is worth the best move's score, the one after it the played one's.
    for (const TMoveVerdict& verdict : GameReviewRun->Verdicts()) {
        RecordPositionScore(verdict.MoveNumber - 1, FirstPlayerScore(verdict.BestScore, verdict.Mover), verdict.Depth,
                            verdict.Exact);
        RecordPositionScore(verdict.MoveNumber, FirstPlayerScore(verdict.PlayedScore, verdict.Mover), verdict.Depth,
                            verdict.Exact);
    }
    if (GameReviewRun->Status() == TGameReview::TStatus::Failed) {
        // The review goes before the box, inside which no second wake finds
        // it to tell of the same failure again.
        const std::string text = "Разбор партии прерван. " + GameReviewRun->FailureText();
        GameReviewRun.reset();
        View.ReviewChanged();
        View.ShowMessage(text, "Ошибка", MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    View.ReviewChanged();
}

void TGameController::ReviewFollowGame() {
    if (!GameReviewRun || ReviewPositions(Positions, int(Lines.size()) - 2) == GameReviewRun->Positions())
        return;
    GameReviewRun.reset();
    View.ReviewChanged();
}
