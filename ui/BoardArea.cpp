/*
 * Draws the board into an off-screen image kept at the widget's size and device pixel ratio, and
 * copies the requested part of it to the screen. Each Draw method paints into Image and then
 * flushes its rectangle with an immediate repaint. paintEvent rebuilds Image when the size or
 * scale has changed, asking OnRepaintAll to redraw everything. While it does so, Painting is set
 * so that Flush does not start a repaint from inside a paint. Mouse releases and moves are passed
 * on as widget coordinates.
 */
#include "ui/BoardArea.h"

#include "game/BoardGeometry.h"
#include "ui/Assets.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr QColor HighlightColour{192, 220, 192};
// Neighbouring squares share their one-pixel outline, so a square spans the pitch plus one pixel.
constexpr int SquareSpan = SquarePitch + 1;  // a square with both outlines

QRect SquareRect(int row, int column) { return {SquareEdge(row), SquareEdge(column), SquareSpan, SquareSpan}; }
QRect InteriorRect(int row, int column) { return SquareRect(row, column).adjusted(1, 1, -1, -1); }
const QRect MarkerRect{MarkerX, MarkerY, 49, 49};

}  // namespace

TBoardArea::TBoardArea(QWidget* parent, const TAssets& assets) : QWidget(parent), Assets(assets) {
    // Mouse tracking is on so that move events reach OnMouseMove without a button held. The opaque
    // flag is valid because paintEvent covers its whole rectangle from Image.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Returns true only when a new image was made. A new image starts filled with FreeSpace, and
// callers must then redraw all of it.
bool TBoardArea::EnsureImage() {
    const qreal ratio = devicePixelRatioF();
    const QSize size = this->size() * ratio;
    if (Image.size() == size && Image.devicePixelRatio() == ratio)
        return false;
    Image = QImage(size, QImage::Format_RGB32);
    Image.setDevicePixelRatio(ratio);
    Image.fill(Colours.FreeSpace);
    return true;
}

void TBoardArea::SetColours(const TColours& colours) { Colours = colours; }

void TBoardArea::ClearBackground() {
    EnsureImage();
    Image.fill(Colours.FreeSpace);
}

void TBoardArea::Flush(const QRect& rect) {
    // Shown now, not at the next turn of the event loop: the game may sleep
    // right after drawing.
    if (isVisible() && !Painting)
        repaint(rect);
}

void TBoardArea::PaintEmptySquare(int row, int column) {
    QPainter painter(&Image);
    painter.fillRect(SquareRect(row, column), Qt::black);
    painter.fillRect(InteriorRect(row, column), Colours.Board);
}

void TBoardArea::PaintDisc(int row, int column, CellValue colour) {
    QPainter painter(&Image);
    // The framed disc is transparent between frame and disc, so the board colour is filled first.
    painter.fillRect(SquareRect(row, column), Colours.Board);
    painter.drawPixmap(SquareRect(row, column).topLeft(), Assets.FramedDisc(colour));
}

void TBoardArea::DrawBoard(const Board& cells, const Board& hints, CellValue sideToMove) {
    EnsureImage();
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            const CellValue cell = cells[CellIndex(row, column)];
            const CellValue hint = hints[CellIndex(row, column)];
            // A hint mark is drawn only on an empty square; an occupied square ignores its hint.
            if (cell != Empty) {
                PaintDisc(row, column, cell);
                continue;
            }
            PaintEmptySquare(row, column);
            if (hint != Empty) {
                QPainter painter(&Image);
                painter.drawPixmap(InteriorRect(row, column).topLeft(), Assets.HintMark(hint, Colours.Board));
            }
        }
    Flush(QRect(BoardOrigin, BoardOrigin, 8 * SquarePitch + 1, 8 * SquarePitch + 1));
    DrawSideToMoveMarker(sideToMove);
}

void TBoardArea::DrawDisc(int row, int column, CellValue colour) {
    EnsureImage();
    PaintDisc(row, column, colour);
    Flush(SquareRect(row, column));
}

void TBoardArea::DrawEmptySquare(int row, int column) {
    EnsureImage();
    PaintEmptySquare(row, column);
    Flush(SquareRect(row, column));
}

void TBoardArea::DrawHighlight(int row, int column) {
    EnsureImage();
    // Covers the whole interior, including any disc or hint mark, with a fixed pale green.
    QPainter(&Image).fillRect(InteriorRect(row, column), HighlightColour);
    Flush(InteriorRect(row, column));
}

void TBoardArea::DrawSideToMoveMarker(CellValue side) {
    EnsureImage();
    QPainter painter(&Image);
    // Clears the previous marker first, because the new disc's transparent edge would otherwise
    // let the old colour show through.
    painter.fillRect(MarkerRect, Colours.FreeSpace);
    painter.drawPixmap(MarkerRect.topLeft(), Assets.Disc(side));
    painter.end();
    Flush(MarkerRect);
}

QColor TBoardArea::PixelAt(int x, int y) const {
    // Converts logical coordinates to image pixels by truncation; at ratio 1.5, (10, 7) reads
    // pixel (15, 10).
    const qreal ratio = Image.devicePixelRatio();
    return Image.pixelColor(int(x * ratio), int(y * ratio));
}

void TBoardArea::paintEvent(QPaintEvent* event) {
    // A new size or a screen of another scale: everything is drawn again.
    if (EnsureImage() && OnRepaintAll) {
        Painting = true;
        OnRepaintAll();
        Painting = false;
    }
    QPainter painter(this);
    const QRect rect = event->rect();
    const qreal ratio = Image.devicePixelRatio();
    // The source rectangle is the event rectangle scaled by the ratio; at ratio 2, (10, 10, 20 x
    // 20) reads (20, 20, 40 x 40) of Image.
    painter.drawImage(rect, Image, QRectF(rect.topLeft() * ratio, rect.size() * ratio));
}

void TBoardArea::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left button released inside the widget counts as a click, so a press dragged outside
    // before release does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick(event->position().toPoint().x(), event->position().toPoint().y());
}

void TBoardArea::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove)
        OnMouseMove(event->position().toPoint().x(), event->position().toPoint().y());
}
