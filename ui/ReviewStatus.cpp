/*
 * Shows a running game review's progress as a small bar with a cancel button beside it, and calls
 * a caller-given tick on a timer while the review runs. The constructor builds the widget hidden
 * and connects the timer to the tick. Each call to Show either sets the bar's range and value from
 * the review and starts the timer, or stops the timer and hides the widget when there is no review
 * or it is not running.
 */
#include "ui/ReviewStatus.h"

#include <QAction>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

TReviewStatus::TReviewStatus(QWidget* parent, QAction* cancel, std::function<void()> tick)
    : QWidget(parent), Bar(new QProgressBar(this)), Cancel(new QToolButton(this)), Ticker(new QTimer(this)) {
    setObjectName("ReviewStatus");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // The bar is 14 pixels high: a slim gauge with its text in it.
    Bar->setObjectName("ReviewProgress");
    Bar->setAccessibleName(QString::fromUtf8("Разбор партии"));
    Bar->setFixedSize(110, 10);
    Bar->setTextVisible(true);
    Bar->setFormat(QString::fromUtf8("Разбор: %v из %m"));
    Bar->setAlignment(Qt::AlignCenter);
    QFont small = Bar->font();
    small.setPixelSize(9);
    Bar->setFont(small);
    Cancel->setObjectName("ReviewCancelButton");
    Cancel->setDefaultAction(cancel);
    Cancel->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Cancel->setAutoRaise(true);
    Cancel->setFixedHeight(11);
    Cancel->setFont(small);
    Cancel->setAccessibleName(cancel->text());
    Cancel->setAccessibleDescription(cancel->statusTip());
    layout->addWidget(Bar);
    layout->addWidget(Cancel);
    Ticker->setInterval(TickMilliseconds);
    // The tick is moved into the lambda, so the connection owns it, and the timer is a child of
    // this widget, so both go away with it.
    QObject::connect(Ticker, &QTimer::timeout, this, [tick = std::move(tick)] { tick(); });
    hide();
}

void TReviewStatus::Show(const TGameReview* review) {
    if (!review || !review->Running()) {
        Ticker->stop();
        hide();
        return;
    }
    Bar->setRange(0, review->Total());
    Bar->setValue(review->Reviewed());
    // QTimer::start restarts the interval, so starting only when idle keeps ticks every
    // TickMilliseconds even when Show is called more often than that.
    if (!Ticker->isActive())
        Ticker->start();
    show();
}
