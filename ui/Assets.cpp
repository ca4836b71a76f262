#include "ui/Assets.h"

#include <QPainter>

// Placeholder pictures until the drawn set lands.
namespace {

QPixmap DiscPixmap(int size, QColor fill, bool frame, qreal ratio) {
    QPixmap pixmap(int(size * ratio), int(size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (frame) {
        painter.setPen(Qt::black);
        painter.drawRect(QRectF(0.5, 0.5, size - 1, size - 1));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(3, 3, size - 6, size - 6));
    return pixmap;
}

}  // namespace

TAssets::TAssets(qreal devicePixelRatio) : Ratio(devicePixelRatio) {
    for (int colour : {0, 1}) {
        const QColor fill = colour == 0 ? Qt::white : Qt::black;
        Framed[colour] = DiscPixmap(51, fill, true, Ratio);
        Plain[colour] = DiscPixmap(49, fill, false, Ratio);
        Small[colour] = DiscPixmap(17, fill, false, Ratio);
        Cursors[colour] = QCursor(DiscPixmap(32, fill, false, 1.0), 15, 15);
    }
    for (QIcon& icon : Icons)
        icon = QIcon(DiscPixmap(16, Qt::gray, false, Ratio));
    Program = QIcon(Plain[0]);
    SavedGame = QIcon(Plain[1]);
}

const QPixmap& TAssets::HintMark(CellValue colour, QColor boardColour) const {
    QPixmap& mark = HintMarks[{boardColour.rgb(), colour == Black}];
    if (mark.isNull()) {
        mark = QPixmap(Plain[colour == Black].size());
        mark.setDevicePixelRatio(Ratio);
        mark.fill(Qt::transparent);
        QPainter painter(&mark);
        painter.setOpacity(0.5);
        painter.drawPixmap(0, 0, Plain[colour == Black]);
    }
    return mark;
}
