#pragma once
// The game review's part of the status bar: its progress and the button that
// cancels it, shown while it runs, and the timer that moves it on between
// the analyser's reports (a position's time limit passes without one).

#include "game/GameReview.h"

#include <QWidget>

#include <functional>

class QAction;
class QProgressBar;
class QTimer;
class QToolButton;

class TReviewStatus : public QWidget {
public:
    // cancel: "Прервать разбор"; tick runs every TickMilliseconds while a
    // review runs.
    TReviewStatus(QWidget* parent, QAction* cancel, std::function<void()> tick);
    static constexpr int TickMilliseconds = 200;

    // Shown with the review's progress while it runs; hidden otherwise.
    void Show(const TGameReview* review);
    QProgressBar* Progress() const { return Bar; }

private:
    QProgressBar* Bar;
    QToolButton* Cancel;
    QTimer* Ticker;
};
