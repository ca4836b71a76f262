#include "ui/BoardLabels.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// The gap a player label keeps before the history panel or the window's edge.
constexpr int PlayerLabelMargin = 4;

QFont LabelFont(int pixels) {
    QFont font("Arial");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

void Paint(QLabel& label, const QColor& text, const QColor& background) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, background);
    label.setPalette(palette);
}

}  // namespace

TBoardLabels::TBoardLabels(QWidget& client) {
    const std::pair<const char*, QPoint> labels[] = {
        {"L1", {73, 470}}, {"L2", {353, 470}}, {"L3", {190, 470}}, {"DLLName1", {16, 500}}, {"DLLName2", {16, 515}}};
    for (std::size_t i = 0; i < Labels.size(); ++i) {
        auto* label = new QLabel(&client);
        label->setObjectName(labels[i].first);
        label->setFont(LabelFont(15));
        label->move(labels[i].second);
        Labels[i] = label;
    }
    // 45 by 17 pixels around its text, as laid out for Arial; a wider
    // substitute font grows it about the same centre instead of clipping it.
    QLabel* const toMove = Labels[2];
    toMove->setText("Ходят:");
    toMove->setAlignment(Qt::AlignCenter);
    const QSize text = toMove->sizeHint();
    const QSize size(std::max(45, text.width()), std::max(17, text.height()));
    toMove->setFixedSize(size);
    toMove->move(toMove->pos() - QPoint((size.width() - 45) / 2, (size.height() - 17) / 2));
    CreateCoordinateLabels(client);
    toMove->setAccessibleName("Ходят:");
}

void TBoardLabels::CreateCoordinateLabels(QWidget& client) {
    for (int i = 0; i < 8; ++i) {
        const QString letter(QChar('A' + i)), digit(QChar('1' + i));
        const std::tuple<int, QString, QPoint> places[] = {{3 * i, letter, {35, 50 * i + 67}},
                                                           {3 * i + 1, digit, {50 * i + 70, 30}},
                                                           {3 * i + 2, letter, {455, 50 * i + 67}}};
        for (const auto& [number, text, place] : places) {
            auto* label = new QLabel(text, &client);
            label->setObjectName(QString("LB%1").arg(number));
            QFont font("Arial");
            font.setStyleHint(QFont::SansSerif);
            font.setPointSize(12);
            label->setFont(font);
            label->adjustSize();
            label->move(place);
            Coordinates[std::size_t(number)] = label;
        }
    }
}

void TBoardLabels::ShowScore(const QString& white, const QString& black) {
    Labels[0]->setText(white);
    Labels[1]->setText(black);
    for (QLabel* label : {Labels[0], Labels[1]}) {
        label->adjustSize();
        if (label->isVisible())
            label->repaint();
    }
}

void TBoardLabels::NameSideToMove(const QString& text) {
    // Qt tells a screen reader of every name set, also of the same one: the
    // board is drawn again after each box and each refused square.
    if (Labels[2]->accessibleName() != text)
        Labels[2]->setAccessibleName(text);
}

QString TBoardLabels::SideToMoveName() const { return Labels[2]->accessibleName(); }

void TBoardLabels::ShowPlayer(int index, const QString& text, const QString& tooltip, int right) {
    PlayerTexts[std::size_t(index)] = text;
    Labels[3 + std::size_t(index)]->setToolTip(tooltip);
    FitPlayer(index, right);
}

void TBoardLabels::FitPlayer(int index, int right) {
    QLabel* label = Labels[3 + std::size_t(index)];
    const QString& text = PlayerTexts[std::size_t(index)];
    // The label ends before right; a long file name loses its middle, so
    // that its start and its suffix show.
    const int room = right - label->x() - PlayerLabelMargin;
    const QFontMetrics metrics(label->font());
    QString shown = text;
    if (metrics.horizontalAdvance(text) > room) {
        static const QString marker = QString::fromUtf8("Библиотека: ");
        const qsizetype at = text.indexOf(marker);
        const qsizetype nameStart = at < 0 ? 0 : at + marker.size();
        const QString prefix = text.left(nameStart);
        shown = prefix + metrics.elidedText(text.mid(nameStart), Qt::ElideMiddle,
                                            std::max(0, room - metrics.horizontalAdvance(prefix)));
    }
    label->setText(shown);
    label->adjustSize();
}

void TBoardLabels::SetColours(const QColor& text, const QColor& background) {
    for (QLabel* label : Labels)
        Paint(*label, text, background);
    for (QLabel* label : Coordinates)
        Paint(*label, text, background);
}
