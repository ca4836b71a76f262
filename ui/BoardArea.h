#pragma once
// The main window's client area: the board drawn on it, the side-to-move
// marker, and the pointer over it. Drawing goes to a backing image of the
// whole area and is flushed at once, so a square shows the moment it is
// drawn, also while the game then sleeps in the move pause; a paint event
// only copies the image.

#include "board/Board.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>

class TAssets;

class TBoardArea : public QWidget {
public:
    // The colours the board is drawn in, as last applied.
    struct TColours {
        QColor FreeSpace{Qt::white};
        QColor Board{0, 128, 0};
    };

    TBoardArea(QWidget* parent, const TAssets& assets);

    // What the window learns of the pointer: client pixels.
    std::function<void(int x, int y)> OnClick;
    std::function<void(int x, int y)> OnMouseMove;
    // Repaints the image whole: background, board, marker.
    std::function<void()> OnRepaintAll;

    void SetColours(const TColours& colours);
    // Fills the whole area with the background colour (before a full redraw).
    void ClearBackground();
    void DrawBoard(const Board& cells, const Board& hints, CellValue sideToMove);
    void DrawDisc(int row, int column, CellValue colour);
    void DrawEmptySquare(int row, int column);
    void DrawHighlight(int row, int column);
    void DrawSideToMoveMarker(CellValue side);
    // The colour of one client pixel in the image (tests read the board here).
    QColor PixelAt(int x, int y) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Paints square (row, column) empty into the image, without flushing.
    void PaintEmptySquare(int row, int column);
    void PaintDisc(int row, int column, CellValue colour);
    void Flush(const QRect& rect);
    // True when the image was made anew (blank).
    bool EnsureImage();

    const TAssets& Assets;
    TColours Colours;
    QImage Image;
    bool Painting = false;
};
