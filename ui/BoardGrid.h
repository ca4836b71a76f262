#pragma once
// The board's keyboard and screen-reader face: a child of the client area
// lying exactly over the 64 squares, which takes the keyboard focus and
// draws the focus square over the board, while the client area below keeps
// drawing the board and taking the mouse (this widget lets the mouse through).
//
// The focus square appears with the first key pressed on the board (that key
// only shows it), on the first legal move of the side to move; the arrows
// then move it and stop at the board's edge (no wrap); Home and End go to
// the first and last legal move; Enter and Space play it as a click on it
// would. It goes when the board is clicked with the mouse or loses the
// focus, so a mouse player never sees it.
//
// While analysis is on, each scored square shows its score ("+4", "−2",
// "0"; an exact one in bold with a trailing "•"), the best squares in a
// coloured frame inside the square; the cells' names end with the score.
//
// A screen reader sees a table of 8 x 8 cells (BoardAccessible.h), read as
// the board is: the lines A-H from the top, the squares 1-8 across.

#include "game/AnalysisMarks.h"
#include "game/BoardFocus.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QPainter;

class TBoardGrid : public QWidget {
    Q_OBJECT
public:
    explicit TBoardGrid(QWidget* parent);

    // What the grid learns of the game, set by the window.
    std::function<CellValue(int row, int column)> CellAt;
    LegalSquareTest IsLegal;
    // Enter or Space on a square: the window plays it as a click there.
    std::function<void(int row, int column)> OnPlay;

    // The frame stands out against this board colour.
    void SetBoardColour(const QColor& colour);
    // The mouse took over: the focus square goes.
    void HideFocusSquare();
    bool IsFocusSquareShown() const { return Shown; }
    // The square the keyboard points at (placed on the first legal move when
    // it was not yet), shown or not.
    Square FocusSquare();
    // The text a screen reader says for the cell at (row, column).
    QString CellText(int row, int column) const;
    // The board changed: cells whose text changed tell the screen reader.
    void Refresh();
    // The analysis marks to draw from now on (empty: none).
    void ShowAnalysis(const TAnalysisMarks& marks);
    const TAnalysisMarks& Analysis() const { return Marks; }

    // The cell's index in the table: its line (letter) then its place (digit).
    static int CellIndexOf(int row, int column) { return column * 8 + row; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void MoveTo(Square square);
    void UpdateSquare(Square square);
    void TellFocus();
    void PaintAnalysis(QPainter& painter);

    Square Focus{-1, -1};
    bool Shown = false;
    QColor Frame{Qt::yellow}, Inner{Qt::black};
    QColor ScoreColour{Qt::white}, BestFrame{0, 200, 255};
    TAnalysisMarks Marks;
    std::array<QString, 64> Said;  // the cells' texts as last told
};
