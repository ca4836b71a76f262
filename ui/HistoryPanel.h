#pragma once
// The move history panel P1: the list LV of the game's history lines and the
// four buttons SB1-SB4 below it. The list only mirrors the controller's
// lines and highlight; a line the user picks goes back as LineChosen.

#include "game/GameReview.h"

#include <QListWidget>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QToolButton;

// A list whose selection only the game changes: a click or a cursor key
// names a line, and the game decides what is highlighted.
class THistoryList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

Q_SIGNALS:
    void LineChosen(int line);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class THistoryPanel : public QWidget {
public:
    // buttons: the actions of SB1-SB4 (the same commands as the "Ход" menu).
    THistoryPanel(QWidget* parent, const std::array<QAction*, 4>& buttons);

    THistoryList* List() const { return LV; }
    QToolButton* Button(int index) const { return Buttons.at(index); }
    // Shows lines (UTF-8) with line highlighted (-1: none).
    void ShowHistory(const std::vector<std::string>& lines, int highlighted);
    void SetColours(const QColor& background, const QColor& text);
    // The review's marks beside the move lines, their tooltips and what a
    // screen reader hears of them; the summary under the list once it has
    // ended. Null: none. Again after each ShowHistory, which may make the
    // lines anew.
    void ShowReview(const TGameReview* review);
    // The data role of a line's mark: a TMoveMark as an int, none unset.
    static constexpr int MarkRole = Qt::UserRole + 1;
    QLabel* Summary() const { return ReviewSummary; }

private:
    THistoryList* LV;
    QLabel* ReviewSummary;
    std::array<QToolButton*, 4> Buttons{};
};
