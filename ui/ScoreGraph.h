#pragma once
// The graph of the game, under the board: the value of each position of
// the history as the analyses found it (the game's TScoreHistory), move
// number across, the disc difference up for White and down for Black, a
// line through the positions analysed one after another, a gap where one
// is not. The shown position stands out. It only mirrors the controller: a
// point clicked, or the arrow keys, name a position that goes back as
// PositionChosen, and the game decides what is shown, as with the move list.

#include "game/ScoreHistory.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QAccessibleInterface;

class TScoreGraph : public QWidget {
    Q_OBJECT
public:
    static constexpr int GraphHeight = 112;

    explicit TScoreGraph(QWidget* parent);

    // The history has count positions (the start and one after each move);
    // the board shows position shown.
    void ShowPositions(int count, int shown);
    void ShowScores(const TScoreHistory& scores);
    void SetColours(const QColor& background, const QColor& text);

    // The disc difference at the top edge (its negation at the bottom): 16,
    // 32 or 64, the least that holds every score.
    int Range() const;
    // Where position index is drawn: its column, and the height of its
    // score (the zero line without one).
    QPoint PointOf(int index) const;
    // The position whose column is nearest x; -1 off the history.
    int PositionAt(int x) const;
    // What a screen reader hears of the shown position.
    QString SpokenText() const;

Q_SIGNALS:
    void PositionChosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const TPositionScore* ScoreOf(int index) const;
    QRect Plot() const;
    double Step() const;
    int YOf(int score) const;
    void Rename();

    int Count = 1, Shown = 0;
    std::vector<std::optional<TPositionScore>> Scores;
    QColor Background{Qt::white}, Text{Qt::black};
};

// For QAccessible::installFactory: the graph as a chart, null for anything else.
QAccessibleInterface* ScoreGraphAccessibleFactory(const QString& className, QObject* object);
