#include "ui/HistoryPanel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace {

constexpr int LineHeight = 13;
// The list's height without the review's summary under it.
constexpr int ListHeight = 510;

// A move line as the list draws it, with the review's mark beside its 16
// characters, at the right edge: "?" for a mistake, "??" for a blunder, in
// a colour of its own.
class TMarkDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const QVariant mark = index.data(THistoryPanel::MarkRole);
        if (!mark.isValid())
            return;
        const bool blunder = mark.toInt() == int(TMoveMark::Blunder);
        painter->save();
        QFont font = option.font;
        font.setBold(true);
        font.setPixelSize(LineHeight - 2);
        font.setStretch(QFont::Condensed);
        painter->setFont(font);
        painter->setPen(blunder ? QColor(0xC0, 0x10, 0x10) : QColor(0xD0, 0x70, 0x00));
        painter->drawText(option.rect.adjusted(0, 0, -1, 0), Qt::AlignRight | Qt::AlignVCenter,
                          blunder ? QStringLiteral("??") : QStringLiteral("?"));
        painter->restore();
    }
};

}  // namespace

void THistoryList::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid())
        Q_EMIT LineChosen(index.row());
    event->accept();
}

void THistoryList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Qt 6.4's list view tells screen readers that its new current line has
    // the focus, also while the focus is elsewhere: each move played on the
    // board would take a screen reader's focus to the move list. Only a
    // list that has the focus says so.
    if (hasFocus())
        QListWidget::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
}

void THistoryList::focusInEvent(QFocusEvent* event) {
    // Not the item view's own: it would make the first line current, and
    // "Начало игры" would show the focus band as if it were highlighted.
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void THistoryList::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void THistoryList::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void THistoryList::keyPressEvent(QKeyEvent* event) {
    const int last = count() - 1;
    const int current = currentRow();
    const int page = std::max(1, viewport()->height() / LineHeight - 1);
    int line = -1;
    switch (event->key()) {
    case Qt::Key_Up: line = std::max(0, current - 1); break;
    case Qt::Key_Down: line = current < 0 ? 0 : std::min(last, current + 1); break;
    case Qt::Key_Home: line = 0; break;
    case Qt::Key_End: line = last; break;
    case Qt::Key_PageUp: line = std::max(0, current - page); break;
    case Qt::Key_PageDown: line = std::min(last, std::max(0, current) + page); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Shows the highlighted line's position again, as a click on it does.
        event->accept();
        if (current >= 0)
            Q_EMIT LineChosen(current);
        return;
    default: QListWidget::keyPressEvent(event); return;
    }
    event->accept();
    if (line >= 0 && line != current)
        Q_EMIT LineChosen(line);
}

THistoryPanel::THistoryPanel(QWidget* parent, const std::array<QAction*, 4>& buttons)
    : QWidget(parent), LV(new THistoryList(this)) {
    setObjectName("P1");
    setAccessibleName(QString::fromUtf8("История ходов"));
    LV->setObjectName("LV");
    LV->setAccessibleName(QString::fromUtf8("Список ходов"));
    LV->setGeometry(0, 0, 152, ListHeight);
    LV->setFrameShape(QFrame::NoFrame);
    LV->setUniformItemSizes(true);
    // The lines are 16 characters and fit beside the vertical scroll bar; a
    // horizontal one would only cover the last line.
    LV->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LV->setSelectionMode(QAbstractItemView::SingleSelection);
    LV->setFocusPolicy(Qt::StrongFocus);
    LV->setCursor(Qt::PointingHandCursor);
    QFont font("Courier");
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(LineHeight);
    LV->setFont(font);
    LV->setItemDelegate(new TMarkDelegate(LV));
    ReviewSummary = new QLabel(this);
    ReviewSummary->setObjectName("ReviewSummary");
    ReviewSummary->setAccessibleName(QString::fromUtf8("Итог разбора партии"));
    ReviewSummary->setWordWrap(true);
    ReviewSummary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ReviewSummary->setContentsMargins(3, 2, 2, 2);
    ReviewSummary->setFocusPolicy(Qt::TabFocus);  // a screen reader reaches it with Tab
    ReviewSummary->hide();
    for (int i = 0; i < 4; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString("SB%1").arg(i + 1));
        button->setDefaultAction(buttons[i]);
        button->setGeometry(20 + 30 * i, 510, 26, 22);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setAccessibleName(buttons[i]->text());
        button->setAccessibleDescription(buttons[i]->statusTip());
        Buttons[i] = button;
    }
}

void THistoryPanel::ShowHistory(const std::vector<std::string>& lines, int highlighted) {
    const QSignalBlocker blocker(LV);
    bool same = LV->count() == int(lines.size());
    for (int i = 0; same && i < LV->count(); ++i)
        same = LV->item(i)->text() == QString::fromStdString(lines[i]);
    if (!same) {
        LV->clear();
        for (const std::string& line : lines) {
            auto* item = new QListWidgetItem(QString::fromStdString(line), LV);
            item->setSizeHint(QSize(0, LineHeight));
        }
    }
    if (highlighted >= 0 && highlighted < LV->count()) {
        LV->setCurrentRow(highlighted);
        // "Текущий ход" is kept in view with the highlighted line whenever
        // both fit, so the newest moves are never half hidden at the bottom.
        LV->scrollToItem(LV->item(LV->count() - 1));
        LV->scrollToItem(LV->item(highlighted));
    } else {
        LV->setCurrentRow(-1);
        LV->clearSelection();
    }
}

void THistoryPanel::SetColours(const QColor& background, const QColor& text) {
    QPalette palette = LV->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Text, text);
    LV->setPalette(palette);
}

void THistoryPanel::ShowReview(const TGameReview* review) {
    for (int line = 0; line < LV->count(); ++line) {
        QListWidgetItem* item = LV->item(line);
        const TMoveVerdict* verdict = review ? review->VerdictOfMove(line) : nullptr;
        // Only a line that still shows the move reviewed (the same number).
        if (verdict && !item->text().startsWith(QString::number(line) + "."))
            verdict = nullptr;
        if (!verdict) {
            item->setData(MarkRole, QVariant());
            item->setData(Qt::ToolTipRole, QVariant());
            item->setData(Qt::AccessibleTextRole, QVariant());
            continue;
        }
        const TMoveMark mark = verdict->Mark();
        item->setData(MarkRole, mark == TMoveMark::None ? QVariant() : QVariant(int(mark)));
        item->setData(Qt::ToolTipRole, QString::fromStdString(VerdictTip(*verdict)));
        item->setData(Qt::AccessibleTextRole, item->text() + QString::fromStdString(SpokenVerdict(*verdict)));
    }
    const QString summary = review ? QString::fromStdString(ReviewSummaryText(*review)) : QString();
    if (summary.isEmpty()) {
        ReviewSummary->hide();
        ReviewSummary->clear();
        LV->setGeometry(0, 0, width(), ListHeight);
        return;
    }
    ReviewSummary->setText(summary);
    const int height = std::min(ListHeight / 2, ReviewSummary->heightForWidth(width()));
    LV->setGeometry(0, 0, width(), ListHeight - height);
    ReviewSummary->setGeometry(0, ListHeight - height, width(), height);
    ReviewSummary->show();
}
