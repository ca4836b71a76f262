#include "ui/Assets.h"

#include "ui/AssetPainters.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

#include <functional>
#include <map>
#include <tuple>
#include <utility>

namespace {

// The sizes desktops ask the program and saved-game icons for.
constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// A transparent w x h logical picture at ratio, painted by draw.
template <typename Draw>
QPixmap Paint(int w, int h, qreal ratio, Draw draw) {
    QImage image(qCeil(w * ratio - 1e-6), qCeil(h * ratio - 1e-6), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    return QPixmap::fromImage(std::move(image));
}

// An icon painted when it is asked for, at the pixel size asked, and kept:
// nothing is drawn for sizes or ratios that no one shows. paint draws a
// side x side logical square; a fixed design side (the command icons' 16)
// is scaled to the size asked, a free one (0) is drawn at that size.
class TPaintedIcon final : public QIconEngine {
public:
    using TPaint = std::function<void(QPainter&, int side)>;

    TPaintedIcon(TPaint paint, int designSide, QList<QSize> sizes)
        : PaintIcon(paint), DesignSide(designSide), Sizes(std::move(sizes)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const bool disabled = mode == QIcon::Disabled;
        QPixmap& cached = Cache[{size.width(), size.height(), disabled}];
        if (cached.isNull() && !size.isEmpty()) {
            const int extent = qMin(size.width(), size.height());
            const int side = DesignSide ? DesignSide : extent;
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate((size.width() - extent) / 2.0, (size.height() - extent) / 2.0);
            painter.scale(qreal(extent) / side, qreal(extent) / side);
            PaintIcon(painter, side);
            if (disabled) {
                // Faded grey, as toolkits show a command that cannot run.
                painter.resetTransform();
                painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
                painter.fillRect(image.rect(), QColor(0x9E, 0x9E, 0x9E));
                painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                painter.fillRect(image.rect(), QColor(0, 0, 0, 140));
            }
            painter.end();
            cached = QPixmap::fromImage(std::move(image));
        }
        return cached;
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
        return pixmap(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return Sizes; }
    QIconEngine* clone() const override { return new TPaintedIcon(*this); }
    QString key() const override { return QStringLiteral("TPaintedIcon"); }

private:
    TPaint PaintIcon;
    int DesignSide;
    QList<QSize> Sizes;
    std::map<std::tuple<int, int, bool>, QPixmap> Cache;
};

// Discs of the board fill a 49 x 49 square, leaving the board colour around.
void PaintBoardDisc(QPainter& painter, QPointF topLeft, bool black) {
    PaintDisc(painter, topLeft + QPointF(24.5, 24.5), 20.5, black, 1.5);
}

const QColor BoardLight(0x4C, 0xAF, 0x50), BoardDark(0x2E, 0x7D, 0x32), BoardEdge(0x1B, 0x5E, 0x20);

// A green tile of side s with corner radius, a 2 x 2 grid from size 22 up,
// and discs in the cells whose bit is set in cells (bit 0 top left, 1 top
// right, 2 bottom left, 3 bottom right; black ones in blackCells).
void PaintTile(QPainter& painter, int s, qreal radius, int cells, int blackCells, qreal discScale) {
    const qreal edge = s <= 16 ? 1.0 : qMax(1.0, qRound(s / 32.0) * 1.0);
    const QRectF tile(edge / 2, edge / 2, s - edge, s - edge);
    QLinearGradient fill(0, 0, 0, s);
    fill.setColorAt(0, BoardLight);
    fill.setColorAt(1, BoardDark);
    painter.setPen(QPen(BoardEdge, edge));
    painter.setBrush(fill);
    painter.drawRoundedRect(tile, radius, radius);
    const qreal mid = s / 2.0;
    if (s >= 22) {
        QColor line = BoardEdge;
        line.setAlpha(170);
        painter.setPen(QPen(line, edge, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(mid, edge), QPointF(mid, s - edge));
        painter.drawLine(QPointF(edge, mid), QPointF(s - edge, mid));
    }
    const qreal quarter = (s - edge) / 4.0 + edge / 2;
    const qreal r = s * discScale;
    for (int cell = 0; cell < 4; ++cell) {
        if (!(cells >> cell & 1))
            continue;
        const QPointF centre(cell & 1 ? s - quarter : quarter, cell & 2 ? s - quarter : quarter);
        PaintDisc(painter, centre, r, blackCells >> cell & 1, s <= 16 ? 0.0 : s / 40.0);
    }
}

// The program's icon: a rounded board corner with a white and a black disc.
void PaintProgramIcon(QPainter& painter, int s) {
    PaintTile(painter, s, s * 0.22, 0b1001, 0b1000, s <= 16 ? 0.23 : 0.2);
}

// The saved-game icon: a board square with the four discs of the start.
void PaintSavedGameIcon(QPainter& painter, int s) {
    PaintTile(painter, s, s <= 16 ? 1.5 : s * 0.07, 0b1111, 0b0110, s <= 16 ? 0.21 : 0.19);
}

// 32 x 32 disc cursor, hot spot (15, 15) at the disc's centre, outlined in
// the opposite colour so it shows on every board and disc.
QPixmap CursorPixmap(bool black, qreal ratio) {
    return Paint(32, 32, ratio, [black](QPainter& painter) {
        const QPointF centre(15.5, 15.5);
        PaintDisc(painter, centre, 11.5, black, 0);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(black ? QColor(0xF2, 0xF2, 0xF2) : QColor(0x1A, 0x1A, 0x1A), 1.5));
        painter.drawEllipse(centre, 12.0, 12.0);
    });
}

}  // namespace

void PaintDisc(QPainter& painter, QPointF centre, qreal r, bool black, qreal shadow) {
    painter.save();
    painter.setPen(Qt::NoPen);
    if (shadow > 0) {
        const QPointF shadowCentre = centre + QPointF(0, shadow);
        const qreal outer = r + shadow;
        QRadialGradient soft(shadowCentre, outer);
        soft.setColorAt((r - shadow) / outer, QColor(0, 0, 0, 90));
        soft.setColorAt(1, QColor(0, 0, 0, 0));
        painter.setBrush(soft);
        painter.drawEllipse(shadowCentre, outer, outer);
    }
    // Light from the upper left: the highlight sits off centre and the
    // shading falls towards the lower right edge.
    const QPointF light = centre + QPointF(-0.32 * r, -0.38 * r);
    QRadialGradient body(light, 1.45 * r, light);
    if (black) {
        body.setColorAt(0, QColor(0x6E, 0x6E, 0x6E));
        body.setColorAt(0.3, QColor(0x36, 0x36, 0x36));
        body.setColorAt(0.75, QColor(0x14, 0x14, 0x14));
        body.setColorAt(1, QColor(0x05, 0x05, 0x05));
    } else {
        body.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
        body.setColorAt(0.45, QColor(0xF4, 0xF4, 0xF2));
        body.setColorAt(0.85, QColor(0xD6, 0xD6, 0xD3));
        body.setColorAt(1, QColor(0xC4, 0xC4, 0xC0));
    }
    painter.setBrush(body);
    painter.drawEllipse(centre, r, r);
    // The rim, inside the disc's edge so the size stays r.
    const qreal rim = r >= 10 ? 1.0 : 0.8;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(black ? QColor(0, 0, 0, 200) : QColor(0x98, 0x98, 0x94), rim));
    painter.drawEllipse(centre, r - rim / 2, r - rim / 2);
    painter.restore();
}

TAssets::TAssets(qreal devicePixelRatio) : Ratio(devicePixelRatio) {
    for (bool black : {false, true}) {
        Framed[black] = Paint(51, 51, Ratio, [black](QPainter& painter) {
            // The frame is the square's own outline: one logical pixel,
            // never smoothed, so it meets the outlines of empty squares.
            painter.setRenderHint(QPainter::Antialiasing, false);
            for (const QRectF& side : {QRectF(0, 0, 51, 1), QRectF(0, 50, 51, 1), QRectF(0, 0, 1, 51), QRectF(50, 0, 1, 51)})
                painter.fillRect(side, Qt::black);
            painter.setRenderHint(QPainter::Antialiasing);
            PaintBoardDisc(painter, QPointF(1, 1), black);
        });
        Plain[black] = Paint(49, 49, Ratio, [black](QPainter& painter) { PaintBoardDisc(painter, QPointF(0, 0), black); });
        Small[black] = Paint(17, 17, Ratio, [black](QPainter& painter) {
            PaintDisc(painter, QPointF(8.5, 8.5), 7.0, black, 0.7);
        });
        // Qt 6.4 on X11 reads the hot spot in image pixels, not logical
        // ones: there the cursor stays at ratio 1 so that it aims right.
        const qreal cursorRatio = QGuiApplication::platformName() == QLatin1String("xcb") ? 1.0 : Ratio;
        Cursors[black] = QCursor(CursorPixmap(black, cursorRatio), 15, 15);
    }
    for (int index = 0; index < IconCount; ++index)
        Icons[index] = QIcon(new TPaintedIcon([index](QPainter& p, int) { PaintCommandIcon(p, index); }, 16, {QSize(16, 16)}));
    QList<QSize> sizes;
    for (int size : IconSizes)
        sizes.append(QSize(size, size));
    Program = QIcon(new TPaintedIcon(PaintProgramIcon, 0, sizes));
    SavedGame = QIcon(new TPaintedIcon(PaintSavedGameIcon, 0, sizes));
}

const QPixmap& TAssets::HintMark(CellValue colour, QColor boardColour) const {
    const bool black = colour == Black;
    QPixmap& mark = HintMarks[{boardColour.rgb(), int(black)}];
    if (mark.isNull()) {
        // The disc's own pixels blended half-and-half with the board, its
        // alpha kept, so the faded disc keeps its soft edge.
        QImage image = Plain[black].toImage().convertToFormat(QImage::Format_ARGB32);
        const int br = boardColour.red(), bg = boardColour.green(), bb = boardColour.blue();
        for (int y = 0; y < image.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = line[x];
                if (qAlpha(p))
                    line[x] = qRgba((qRed(p) + br) / 2, (qGreen(p) + bg) / 2, (qBlue(p) + bb) / 2, qAlpha(p));
            }
        }
        mark = QPixmap::fromImage(std::move(image));
        mark.setDevicePixelRatio(Ratio);
    }
    return mark;
}
