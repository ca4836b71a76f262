/*
 * Draws the keyboard focus frame and the analysis scores over the board, and tells a screen reader
 * the cells' names and which cell has the focus. keyPressEvent turns a key into a FocusKey. The
 * first key only places and shows the focus through FocusSquare; later keys move it through
 * MoveFocus and MoveTo, or play it through OnPlay. MoveTo repaints the old and new squares and
 * announces the new focus. Focus, with a row below zero meaning not yet placed, Shown, Marks and
 * the Said cache are the state that painting, key handling and Refresh share.
 */
#include "ui/BoardGrid.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>

namespace {

// The focus frame is this many one-pixel rectangles, each one pixel further in; the contrasting
// inner line lies at this same offset.
constexpr int FrameWidth = 3;
// The best move's frame lies inside the focus square's.
constexpr int BestFrameWidth = 2, BestFrameInset = FrameWidth + 3;

// Row gives the x offset and Column the y offset: row 2, column 0 starts at x = 2 * SquarePitch +
// 1, y = 1, and is SquarePitch - 1 pixels wide and high.
QRect SquareRect(Square square) {
    // The square's interior, in the grid's own pixels (it starts on the
    // board's outer outline).
    return {SquarePitch * square.Row + 1, SquarePitch * square.Column + 1, SquarePitch - 1, SquarePitch - 1};
}

}  // namespace

TBoardGrid::TBoardGrid(QWidget* parent) : QWidget(parent) {
    setObjectName("Board");
    // Eight pitches plus one pixel, so the closing outline after the last square is covered too.
    setGeometry(BoardOrigin, BoardOrigin, 8 * SquarePitch + 1, 8 * SquarePitch + 1);
    // StrongFocus lets Tab as well as a click give the grid the keyboard.
    setFocusPolicy(Qt::StrongFocus);
    // The client area below takes every click and pointer move as before.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString::fromUtf8("Игровая доска"));
    setAccessibleDescription(QString::fromUtf8(
        "Стрелки выбирают клетку, Home и End - первый и последний возможный ход, Enter или пробел - ход"));
}

void TBoardGrid::SetBoardColour(const QColor& colour) {
    // A bright frame on a dark board, a dark one on a light board; the thin
    // inner line in the other colour keeps it clear on a disc of either
    // colour and over the hint marks.
    const bool dark = colour.lightness() < 140;
    Frame = dark ? QColor(255, 230, 0) : QColor(200, 0, 160);
    Inner = dark ? Qt::black : Qt::white;
    // The scores and the best move's frame, apart from the focus square's colours.
    ScoreColour = dark ? Qt::white : Qt::black;
    BestFrame = dark ? QColor(0, 200, 255) : QColor(0, 70, 220);
    // Scores and best frames use ScoreColour and BestFrame, so the whole grid is repainted only
    // when there are marks; otherwise only the focus square needs it.
    if (!Marks.Empty())
        update();
    if (Shown)
        UpdateSquare(Focus);
}

void TBoardGrid::HideFocusSquare() {
    // Already hidden: no repaint is needed.
    if (!Shown)
        return;
    Shown = false;
    UpdateSquare(Focus);
}

Square TBoardGrid::FocusSquare() {
    // The focus is placed lazily. With a legality test it goes on FirstLegalSquare's answer;
    // without one it goes on (0, 0).
    if (Focus.Row < 0)
        Focus = IsLegal ? FirstLegalSquare(IsLegal) : Square{0, 0};
    return Focus;
}

QString TBoardGrid::CellText(int row, int column) const {
    // Without CellAt every cell counts as empty. Only empty cells are tested for legality.
    const CellValue cell = CellAt ? CellAt(row, column) : Empty;
    const bool legal = cell == Empty && IsLegal && IsLegal(row, column);
    std::string text = SquareDescription(row, column, cell, legal);
    if (const std::string score = SpokenScore(Marks, row, column); !score.empty())
        text += ", " + score;
    return QString::fromStdString(text);
}

void TBoardGrid::ShowAnalysis(const TAnalysisMarks& marks) {
    // Cell names end with the score, so new marks can change what each cell says as well as what
    // is drawn.
    Marks = marks;
    update();
    Refresh();
}

void TBoardGrid::Refresh() {
    // Without an active accessibility client nothing is computed, and Said keeps its old texts.
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            const int index = CellIndexOf(row, column);
            QString text = CellText(row, column);
            // Only cells whose text changed since the last announcement are announced. Said starts
            // with empty strings, so the first call announces every cell that has text.
            if (text == Said[index])
                continue;
            Said[index] = std::move(text);
            // The child index is CellIndexOf's, the same numbering the table uses. Said is updated
            // even when no interface is found.
            if (QAccessibleInterface* cell = table ? table->child(index) : nullptr) {
                QAccessibleEvent event(cell, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&event);
            }
        }
}

void TBoardGrid::keyPressEvent(QKeyEvent* event) {
    FocusKey key;
    bool play = false;
    switch (event->key()) {
    case Qt::Key_Left: key = FocusKey::Left; break;
    case Qt::Key_Right: key = FocusKey::Right; break;
    case Qt::Key_Up: key = FocusKey::Up; break;
    case Qt::Key_Down: key = FocusKey::Down; break;
    case Qt::Key_Home: key = FocusKey::First; break;
    case Qt::Key_End: key = FocusKey::Last; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // key is set only so that it has a value. Playing returns before key is read, and when the
    // focus is hidden these keys just show it.
    case Qt::Key_Space: play = true; key = FocusKey::First; break;
    // Keys the grid does not use go to the base class, so they can reach the parent.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
    if (!Shown) {
        // The first key shows where the keyboard is, and does nothing else.
        Focus = {-1, -1};
        Shown = true;
        MoveTo(FocusSquare());
        return;
    }
    if (play) {
        if (OnPlay)
            OnPlay(Focus.Row, Focus.Column);
        return;
    }
    // When IsLegal is unset, a test that refuses every square is passed, so MoveFocus never gets
    // an empty function.
    MoveTo(MoveFocus(Focus, key, IsLegal ? IsLegal : LegalSquareTest([](int, int) { return false; })));
}

void TBoardGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Places the focus before TellFocus reads its row and column, even though the frame stays
    // hidden.
    FocusSquare();
    TellFocus();
}

void TBoardGrid::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    HideFocusSquare();
}

void TBoardGrid::MoveTo(Square square) {
    const Square old = Focus;
    Focus = square;
    // The old square is repainted to erase its frame. UpdateSquare skips it when it was unplaced
    // (row -1).
    UpdateSquare(old);
    UpdateSquare(Focus);
    TellFocus();
}

void TBoardGrid::UpdateSquare(Square square) {
    if (square.Row >= 0)
        update(SquareRect(square));
}

void TBoardGrid::TellFocus() {
    // A focus event is sent only while this grid really holds the keyboard focus.
    if (!QAccessible::isActive() || !hasFocus())
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    // The child index is column * 8 + row: for example, row 2, column 3 gives 26.
    event.setChild(CellIndexOf(Focus.Row, Focus.Column));
    QAccessible::updateAccessibility(&event);
}

void TBoardGrid::PaintAnalysis(QPainter& painter) {
    QFont font = this->font();
    font.setPixelSize(14);
    for (const TMoveScore& score : Marks.Scores) {
        const QRect square = SquareRect({score.Row, score.Column});
        // The best square is framed when only the best is shown, or when there is more than one
        // score to compare against; a single score otherwise gets no frame.
        if (Marks.IsBest(score.Row, score.Column) && (Marks.BestOnly || Marks.Scores.size() > 1)) {
            painter.setPen(QPen(BestFrame, BestFrameWidth));
            // An inset of 6 on each side keeps this frame inside the focus frame's three lines and
            // its inner line.
            painter.drawRect(square.adjusted(BestFrameInset, BestFrameInset, -BestFrameInset, -BestFrameInset));
        }
        font.setBold(score.Exact);
        painter.setFont(font);
        painter.setPen(ScoreColour);
        QString text = QString::fromStdString(ScoreText(score.Score));
        // A bullet, U+2022, follows an exact score.
        if (score.Exact)
            text += QChar(0x2022);
        painter.drawText(square, Qt::AlignCenter, text);
    }
}

void TBoardGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintAnalysis(painter);
    // The scores are drawn first, so the focus frame lies on top of them.
    if (!Shown || Focus.Row < 0)
        return;
    const QRect square = SquareRect(Focus);
    painter.setPen(Frame);
    for (int i = 0; i < FrameWidth; ++i)
        painter.drawRect(square.adjusted(i, i, -1 - i, -1 - i));
    painter.setPen(Inner);
    painter.drawRect(square.adjusted(FrameWidth, FrameWidth, -1 - FrameWidth, -1 - FrameWidth));
}
