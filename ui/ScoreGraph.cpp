/*
 * Draws a game's position scores as a line graph and turns clicks and arrow keys into chosen
 * positions. ShowPositions and ShowScores copy the history's size, the shown index and the scores,
 * then rename and repaint only on a change. Every drawn coordinate comes from Plot, Step and YOf,
 * and Range picks the vertical scale from the scores in view. The widget never changes Shown
 * itself: mousePressEvent and keyPressEvent only emit PositionChosen, and the new position arrives
 * through a later ShowPositions call.
 */
#include "ui/ScoreGraph.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Room for the score labels on the left and the move numbers below.
constexpr int LeftMargin = 30, RightMargin = 12, TopMargin = 7, BottomMargin = 16;
// A game has at most 60 moves: the columns stay put as it goes on.
constexpr int GameMoves = 60;
constexpr int Radius = 3;

// Zero gets no sign, so the middle label reads 0. Other values carry + or the minus character
// before the magnitude, so -12 is shown as the minus character followed by 12.
QString SignedText(int value) {
    if (value == 0)
        return "0";
    return (value > 0 ? QString("+") : QString(QChar(0x2212))) + QString::number(std::abs(value));
}

}  // namespace

TScoreGraph::TScoreGraph(QWidget* parent) : QWidget(parent) {
    setObjectName("ScoreGraph");
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleDescription(
        QString::fromUtf8("Оценки позиций партии по ходам: вверх в пользу белых, вниз в пользу чёрных. Стрелки "
                          "влево и вправо показывают предыдущую и следующую позицию"));
    Rename();
}

void TScoreGraph::ShowPositions(int count, int shown) {
    // Clamping keeps at least one position and a shown index inside the history; for example,
    // count 0 and shown 5 become 1 and 0.
    count = std::clamp(count, 1, PositionHistorySize);
    shown = std::clamp(shown, 0, count - 1);
    if (count == Count && shown == Shown)
        return;
    Count = count;
    Shown = shown;
    Rename();
    update();
}

void TScoreGraph::ShowScores(const TScoreHistory& scores) {
    // Positions without a score stay empty optionals, so a gap in the history stays a gap, and an
    // unchanged copy skips the rename and repaint.
    std::vector<std::optional<TPositionScore>> copy(std::size_t(scores.Size()));
    for (int index = 0; index < scores.Size(); ++index)
        if (const TPositionScore* score = scores.At(index))
            copy[std::size_t(index)] = *score;
    if (copy == Scores)
        return;
    Scores = std::move(copy);
    Rename();
    update();
}

void TScoreGraph::SetColours(const QColor& background, const QColor& text) {
    Background = background;
    Text = text;
    update();
}

const TPositionScore* TScoreGraph::ScoreOf(int index) const {
    // Null outside the first Count positions or past the stored scores, so scores beyond the shown
    // history are never drawn.
    if (index < 0 || index >= Count || index >= int(Scores.size()) || !Scores[std::size_t(index)])
        return nullptr;
    return &*Scores[std::size_t(index)];
}

int TScoreGraph::Range() const {
    int largest = 0;
    for (int index = 0; index < Count; ++index)
        if (const TPositionScore* score = ScoreOf(index))
            largest = std::max(largest, std::abs(score->Score));
    // The scale is the first of 16, 32 or 64 that holds the largest magnitude; a largest score of
    // 20 gives 32, and anything past 64 is clamped in YOf.
    return largest <= 16 ? 16 : largest <= 32 ? 32 : 64;
}

QRect TScoreGraph::Plot() const {
    return rect().adjusted(LeftMargin, TopMargin, -RightMargin, -BottomMargin);
}

// The width is split into at least 60 intervals, so columns stay put until the game passes 60
// moves; a 300-pixel plot gives 5 pixels per position.
double TScoreGraph::Step() const { return double(Plot().width()) / std::max(GameMoves, Count - 1); }

int TScoreGraph::YOf(int score) const {
    const QRect plot = Plot();
    const double half = plot.height() / 2.0;
    const int range = Range();
    // For example, with plot top 7, height 89, range 16 and score 8: 7 + 44.5 − 8 × 44.5 / 16 =
    // 29.25, drawn at 29.
    return int(std::lround(plot.top() + half - std::clamp(score, -range, range) * half / range));
}

QPoint TScoreGraph::PointOf(int index) const {
    const TPositionScore* score = ScoreOf(index);
    return {int(std::lround(Plot().left() + index * Step())), YOf(score ? score->Score : 0)};
}

int TScoreGraph::PositionAt(int x) const {
    // Rounds to the nearest column; with left 30 and step 5, x = 42 gives 2.4, so position 2,
    // while x = 20 gives −2, so −1.
    const long index = std::lround((x - Plot().left()) / Step());
    return index >= 0 && index < Count ? int(index) : -1;
}

// ScoreOf may be null here, and SpokenPositionScore receives it as it is.
QString TScoreGraph::SpokenText() const { return QString::fromStdString(SpokenPositionScore(Shown, ScoreOf(Shown))); }

void TScoreGraph::Rename() {
    // The name carries the shown position: a screen reader says a name
    // that changes on the focused object, so the arrow keys are heard.
    const QString name = QString::fromUtf8("График оценок. ") + SpokenText();
    // Set only when different, so repeated calls for the same position leave the name untouched.
    if (accessibleName() != name)
        setAccessibleName(name);
}

void TScoreGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Background);
    const QRect plot = Plot();
    const int range = Range();
    QColor faint = Text;
    faint.setAlpha(70);

    // The grid: every ten moves, half the range, and the zero line.
    painter.setPen(QPen(faint, 1, Qt::DotLine));
    // Vertical lines every ten moves, up to 60 or the last column if the game is longer.
    for (int move = 10; move <= std::max(GameMoves, Count - 1); move += 10) {
        const int x = PointOf(move).x();
        painter.drawLine(x, plot.top(), x, plot.bottom());
    }
    // Dotted lines at the edges and halves of the scale; with range 32 these are at −32, −16, 16
    // and 32.
    for (const int value : {-range, -range / 2, range / 2, range})
        painter.drawLine(plot.left(), YOf(value), plot.right(), YOf(value));
    painter.setPen(QPen(Text, 1));
    painter.drawLine(plot.left(), YOf(0), plot.right(), YOf(0));
    const QFontMetrics metrics = fontMetrics();
    for (const int value : {range, 0, -range}) {
        // Each label is right-aligned in the left margin and centred on its line.
        const QRect label(0, YOf(value) - metrics.height() / 2, LeftMargin - 4, metrics.height());
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, SignedText(value));
    }
    for (int move = 10; move <= std::max(GameMoves, Count - 1); move += 10) {
        const QRect label(PointOf(move).x() - 15, plot.bottom() + 2, 30, BottomMargin - 2);
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, QString::number(move));
    }

    // The shown position's column.
    QColor band = palette().color(QPalette::Highlight);
    band.setAlpha(90);
    const int shownX = PointOf(Shown).x();
    // The band is one column wide, but never under 3 pixels, so it stays visible on narrow plots.
    const int bandWidth = std::max(3, int(Step()));
    painter.fillRect(QRect(shownX - bandWidth / 2, plot.top(), bandWidth, plot.height() + 1), band);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Text, 1.5));
    // A segment is drawn only between two neighbouring positions that both have a score, which
    // leaves the gaps in the line.
    for (int index = 0; index + 1 < Count; ++index)
        if (ScoreOf(index) && ScoreOf(index + 1))
            painter.drawLine(PointOf(index), PointOf(index + 1));
    // Each point in the colour of the side it favours; a solved one square,
    // an estimate round.
    painter.setPen(QPen(Text, 1));
    for (int index = 0; index < Count; ++index) {
        const TPositionScore* score = ScoreOf(index);
        if (!score)
            continue;
        // White for a positive score, black for a negative one, grey for zero.
        painter.setBrush(score->Score > 0 ? QColor(Qt::white) : score->Score < 0 ? QColor(Qt::black) : QColor(Qt::gray));
        const QPoint at = PointOf(index);
        const QRect box(at.x() - Radius, at.y() - Radius, 2 * Radius, 2 * Radius);
        if (score->Exact)
            painter.drawRect(box);
        else
            painter.drawEllipse(box);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    const QPoint shown = PointOf(Shown);
    // The ring is drawn even for an unscored shown position, which PointOf places on the zero
    // line.
    painter.drawEllipse(shown, Radius + 3, Radius + 3);

    // The focus frame depends on hasFocus, which is why the focus events below repaint.
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Text, 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void TScoreGraph::mousePressEvent(QMouseEvent* event) {
    // Every press is accepted so none reaches the parent; only a left click on a column chooses a
    // position.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (const int index = PositionAt(int(event->position().x())); index >= 0)
        Q_EMIT PositionChosen(index);
}

void TScoreGraph::keyPressEvent(QKeyEvent* event) {
    int index = -1;
    switch (event->key()) {
    // Each key's target is kept inside the history, and nothing is emitted when it equals the
    // position already shown.
    case Qt::Key_Left: index = std::max(0, Shown - 1); break;
    case Qt::Key_Right: index = std::min(Count - 1, Shown + 1); break;
    case Qt::Key_Home: index = 0; break;
    case Qt::Key_End: index = Count - 1; break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
    if (index != Shown)
        Q_EMIT PositionChosen(index);
}

void TScoreGraph::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TScoreGraph::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void TScoreGraph::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

QAccessibleInterface* ScoreGraphAccessibleFactory(const QString& className, QObject* object) {
    // Only a widget of this class gets the chart role; null lets other factories or Qt's defaults
    // handle every other object.
    if (className == QLatin1String("TScoreGraph") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    return nullptr;
}
