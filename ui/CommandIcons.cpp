// The 15 command icons: flat shapes in a few colours, each filled shape
// with a one-pixel outline a shade darker, lines on pixel centres so they
// stay crisp at 16 px and at 32 px.

#include "ui/AssetPainters.h"

#include <QPainterPath>
#include <QPolygonF>

#include <initializer_list>

namespace {

// Colours shared by several icons. Each fill has its darker outline partner beside it.
const QColor Ink(0x26, 0x32, 0x38), Paper(0xFF, 0xFF, 0xFF), Grey(0x90, 0xA4, 0xAE), GreyDark(0x60, 0x7D, 0x8B);
const QColor Blue(0x1E, 0x88, 0xE5), BlueDark(0x15, 0x65, 0xC0);
const QColor Green(0x43, 0xA0, 0x47), GreenDark(0x2E, 0x7D, 0x32);
const QColor Amber(0xFF, 0xC1, 0x07), AmberDark(0xE0, 0x8E, 0x00);
const QColor Red(0xE5, 0x39, 0x35), RedDark(0xB7, 0x1C, 0x1C);
const QColor Hover(0xC0, 0xDC, 0xC0);  // the board's hover highlight

// An invalid, default-constructed QColor as the outline means no pen, so the fill alone is drawn.
// Round caps and joins soften the outlines.
void Style(QPainter& p, QColor fill, QColor outline, qreal width = 1.0) {
    p.setBrush(fill);
    if (outline.isValid())
        p.setPen(QPen(outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else
        p.setPen(Qt::NoPen);
}

// Wraps a brace list of points in a polygon, so each shape can be written inline.
QPolygonF Poly(std::initializer_list<QPointF> points) { return QPolygonF(QList<QPointF>(points)); }

// A wide arrow pointing left (mirrored for right), centred on y = 8.
QPolygonF Arrow(bool right) {
    // To mirror, x becomes 16 - x: the tip at 1.5 goes to 14.5 and the tail at 14.5 to 1.5, so
    // both arrows span the same pixels.
    QPolygonF arrow = Poly({{1.5, 8}, {7.5, 2.5}, {7.5, 5.5}, {14.5, 5.5}, {14.5, 10.5}, {7.5, 10.5}, {7.5, 13.5}});
    if (right)
        for (QPointF& point : arrow)
            point.setX(16 - point.x());
    return arrow;
}

// Later shapes cover earlier ones: the door frame, then the open leaf, then the red arrow leaving
// through it.
void Exit(QPainter& p) {
    Style(p, QColor(0xEC, 0xEF, 0xF1), Ink);
    p.drawRect(QRectF(1.5, 1.5, 8, 13));
    Style(p, QColor(0xA1, 0x88, 0x7F), QColor(0x6D, 0x4C, 0x41));  // the open door leaf
    p.drawPolygon(Poly({{1.5, 1.5}, {6.5, 3.5}, {6.5, 15.5}, {1.5, 14.5}}));
    Style(p, Red, RedDark);
    p.drawPolygon(Poly({{5.5, 6.5}, {10.5, 6.5}, {10.5, 3.5}, {15, 8}, {10.5, 12.5}, {10.5, 9.5}, {5.5, 9.5}}));
}

void About(QPainter& p) {
    Style(p, Blue, BlueDark);
    p.drawEllipse(QPointF(8, 8), 7, 7);
    // No outline, so the white dot and bar stay sharp against the blue disc.
    Style(p, Paper, QColor());
    p.drawEllipse(QPointF(8, 4.6), 1.4, 1.4);
    p.drawRoundedRect(QRectF(6.8, 6.9, 2.4, 6.2), 0.6, 0.6);
}

void NewGame(QPainter& p) {
    Style(p, Green, GreenDark);
    p.drawRoundedRect(QRectF(0.5, 3.5, 12, 12), 1.5, 1.5);
    // The two lines split the board square into four quarters, each holding a disc or left empty.
    p.setPen(QPen(GreenDark, 1));
    p.drawLine(QPointF(6.5, 4), QPointF(6.5, 15));
    p.drawLine(QPointF(1, 9.5), QPointF(12, 9.5));
    PaintDisc(p, QPointF(3.5, 6.5), 2.3, false, 0);
    PaintDisc(p, QPointF(9.5, 12.5), 2.3, true, 0);
    // The "new" badge.
    Style(p, Amber, AmberDark);
    p.drawEllipse(QPointF(12.5, 3.5), 3.3, 3.3);
    p.setPen(QPen(Ink, 1.4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(12.5, 1.4), QPointF(12.5, 5.6));
    p.drawLine(QPointF(10.4, 3.5), QPointF(14.6, 3.5));
}

void Players(QPainter& p) {
    p.save();
    // Both bodies reach past y = 16, at 18.5 and 20. The clip cuts them flat at 15.5. save and
    // restore undo this clip and the composition mode change.
    p.setClipRect(QRectF(0, 0, 16, 15.5));
    Style(p, Grey, GreyDark);  // the one behind
    p.drawEllipse(QPointF(11, 4.5), 2.5, 2.5);
    p.drawRoundedRect(QRectF(6.5, 8.5, 9, 10), 4, 4);
    // The one in front, with a clear pixel cut out around it so the two
    // stay apart on light and dark toolbars alike.
    const auto front = [&p] {
        p.drawEllipse(QPointF(5.5, 6), 3, 3);
        p.drawRoundedRect(QRectF(0.5, 10, 10, 10), 4.5, 4.5);
    };
    // The order matters. First the front figure is drawn in Clear mode with a 2.5-wide pen, which
    // erases the back figure beneath it and around it. Then the front figure is drawn normally
    // over the cleared area.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    Style(p, Qt::black, Qt::black, 2.5);
    front();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Style(p, Blue, BlueDark);
    front();
    p.restore();
}

void Hints(QPainter& p) {
    Style(p, Amber, AmberDark);
    QPainterPath bulb;
    bulb.addEllipse(QPointF(8, 6.5), 5.5, 5.5);
    bulb.addRect(QRectF(5.5, 9, 5, 3.5));
    // The circle and the neck are merged, so a single outline goes round the bulb with no seam
    // where they meet.
    p.drawPath(bulb.simplified());
    Style(p, Grey, GreyDark);
    p.drawRoundedRect(QRectF(5.5, 12.5, 5, 3), 1, 1);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: the arc starts at 100 degrees and runs 70 degrees.
    p.drawArc(QRectF(4.6, 3.1, 6.8, 6.8), 100 * 16, 70 * 16);  // the glint
}

void Statistics(QPainter& p) {
    Style(p, Blue, BlueDark);
    // All three bars end at y = 14.5 (8.5 + 6, 2.5 + 12, 5.5 + 9), so they stand on the baseline
    // drawn at 15.5.
    p.drawRect(QRectF(1.5, 8.5, 3, 6));
    Style(p, Green, GreenDark);
    p.drawRect(QRectF(6.5, 2.5, 3, 12));
    Style(p, Amber, AmberDark);
    p.drawRect(QRectF(11.5, 5.5, 3, 9));
    p.setPen(QPen(GreyDark, 1, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(0, 15.5), QPointF(16, 15.5));
}

void Messages(QPainter& p) {
    QPainterPath balloon;
    balloon.addRoundedRect(QRectF(0.5, 1.5, 15, 10), 3, 3);
    // The tail overlaps the body; after simplified() both share one outline.
    balloon.addPolygon(Poly({{3.5, 10}, {3.5, 15}, {8.5, 10}}));
    Style(p, Blue, BlueDark);
    p.drawPath(balloon.simplified());
    Style(p, Paper, QColor());
    for (qreal x : {4.5, 8.0, 11.5})
        p.drawEllipse(QPointF(x, 6.5), 1.25, 1.25);
}

void Visualisation(QPainter& p) {
    Style(p, Hover, GreenDark);
    p.drawRect(QRectF(0.5, 0.5, 11, 11));
    Style(p, QColor(0x21, 0x21, 0x21), Paper);
    // Replaces Style's round pen with a mitre-joined one, so the pointer's tip stays sharp. The
    // dark fill is kept.
    p.setPen(QPen(Paper, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPolygon(Poly({{6.5, 4.5}, {6.5, 14.5}, {8.8, 12.3}, {10.4, 15.6}, {12.1, 14.8}, {10.6, 11.5}, {13.6, 11.5}}));
}

void Save(QPainter& p) {
    Style(p, Blue, BlueDark);
    // The corner from (12, 1.5) to (14.5, 4) is cut off, the shape of a diskette.
    p.drawPolygon(Poly({{1.5, 1.5}, {12, 1.5}, {14.5, 4}, {14.5, 14.5}, {1.5, 14.5}}));
    Style(p, QColor(0xCF, 0xD8, 0xDC), QColor());
    p.drawRect(QRectF(4, 2, 7, 4));
    Style(p, BlueDark, QColor());
    p.drawRect(QRectF(8, 2.5, 1.8, 3));
    Style(p, Paper, QColor());
    p.drawRect(QRectF(3.5, 8.5, 9, 6));
    p.setPen(QPen(Grey, 1, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(5, 11.5), QPointF(11, 11.5));
}

void Load(QPainter& p) {
    Style(p, AmberDark, QColor(0xB2, 0x6A, 0x00));
    // The folder's back is drawn first; the slanted front flap then covers its lower part.
    p.drawPolygon(Poly({{0.5, 2.5}, {5.5, 2.5}, {7, 4.5}, {13.5, 4.5}, {13.5, 13.5}, {0.5, 13.5}}));
    Style(p, Amber, AmberDark);
    p.drawPolygon(Poly({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {0.5, 13.5}}));
}

void Back(QPainter& p) {
    Style(p, Blue, BlueDark);
    p.drawPolygon(Arrow(false));
}

void Forward(QPainter& p) {
    Style(p, Blue, BlueDark);
    p.drawPolygon(Arrow(true));
}

void FromSelected(QPainter& p) {
    // The grey lines are the unselected rows above and below; the green triangle points away from
    // the blue selected row.
    p.setPen(QPen(Grey, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(1, 2), QPointF(8, 2));
    p.drawLine(QPointF(1, 14), QPointF(8, 14));
    Style(p, Blue, QColor());  // the selected line
    p.drawRect(QRectF(0, 6, 9, 4));
    Style(p, Green, GreenDark);
    p.drawPolygon(Poly({{7.5, 2.5}, {15, 8}, {7.5, 13.5}}));
}

void FromLast(QPainter& p) {
    Style(p, Green, GreenDark);
    // A play triangle followed by a bar.
    p.drawPolygon(Poly({{1.5, 2.5}, {10, 8}, {1.5, 13.5}}));
    p.drawRect(QRectF(11.5, 2.5, 3, 11));
}

void HistoryPanel(QPainter& p) {
    Style(p, Paper, Ink);
    p.drawRect(QRectF(0.5, 1.5, 15, 13));
    // The green block fills the frame's left part up to the divider at x = 9.5; the three blue
    // lines to its right are the list.
    Style(p, Green, QColor());  // the board beside the list
    p.drawRect(QRectF(1, 2, 8, 12));
    p.setPen(QPen(Ink, 1, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(9.5, 2), QPointF(9.5, 14));
    p.setPen(QPen(Blue, 1, Qt::SolidLine, Qt::FlatCap));
    for (qreal y : {4.5, 7.5, 10.5})
        p.drawLine(QPointF(11, y), QPointF(14, y));
}

using TIconPainter = void (*)(QPainter&);
// The position in this list is the icon's index: 0 is Exit, 14 is HistoryPanel.
constexpr TIconPainter IconPainters[] = {
    Exit, About, NewGame, Players, Hints, Statistics, Messages, Visualisation,
    Save, Load, Back, Forward, FromSelected, FromLast, HistoryPanel,
};

}  // namespace

// index must lie from 0 to 14. The surrounding save and restore keep the pen, brush and other
// settings an icon sets from reaching the caller's next drawing.
void PaintCommandIcon(QPainter& painter, int index) {
    painter.save();
    IconPainters[index](painter);
    painter.restore();
}
