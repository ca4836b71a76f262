// The graph of the game under the board: its item, the window's size with
// and without it, a recorded score drawn, and a position picked on it by
// the mouse and the keyboard.

#include "ui/ScoreGraph.h"
#include "ui/tests/MainWindowFixture.h"

#include <QAccessible>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

class ScoreGraphWindow : public MainWindow {
protected:
    TScoreGraph& Graph() { return Window->ScoreGraph(); }
    QColor PixelAt(const QPoint& at) { return Graph().grab().toImage().pixelColor(at); }
};

TEST_F(ScoreGraphWindow, TheItemAddsTheGraphUnderTheBoardAndTakesItAway) {
    OpenWithThreeMoves();
    QAction* item = Window->Commands().ScoreGraph;
    const QMenu* settings = Window->menuBar()->findChild<QMenu*>("N10");
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->actions().contains(item));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    for (const QAction* other : Window->actions()) {
        if (other != item) {
            EXPECT_NE(other->shortcut(), item->shortcut()) << other->objectName().toStdString();
        }
    }
    const QSize before = Window->size();
    const QRect statusBar = Window->StatusBar().geometry();
    EXPECT_FALSE(Graph().isVisible());

    QTest::keyClick(Window.get(), Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(item->isChecked());
    EXPECT_TRUE(Graph().isVisible());
    EXPECT_EQ(Window->BoardArea().height(), TF::ClientHeight + TScoreGraph::GraphHeight);
    EXPECT_EQ(Graph().geometry(), QRect(0, 532, 632, TScoreGraph::GraphHeight));
    EXPECT_EQ(Window->StatusBar().geometry(), statusBar.translated(0, TScoreGraph::GraphHeight));
    QCoreApplication::processEvents();
    EXPECT_EQ(Window->size(), before + QSize(0, TScoreGraph::GraphHeight));
    // The history panel's item narrows the graph with the window.
    Window->Commands().N16->trigger();
    EXPECT_EQ(Graph().width(), Window->BoardArea().width());
    EXPECT_LT(Graph().width(), 632);
    Window->Commands().N16->trigger();

    item->trigger();
    EXPECT_FALSE(Graph().isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(Window->BoardArea().size(), QSize(632, TF::ClientHeight));
    EXPECT_EQ(Window->StatusBar().geometry(), statusBar);
    EXPECT_EQ(Window->size(), before);
}

TEST_F(ScoreGraphWindow, ARecordedScoreIsDrawnAndItsPointShowsThePosition) {
    OpenWithThreeMoves();
    QApplication::setActiveWindow(Window.get());
    Window->Commands().ScoreGraph->trigger();
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(&Graph());
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->role(), QAccessible::Chart);
    EXPECT_EQ(chart->text(QAccessible::Name), QString::fromUtf8("График оценок. Ход 3: оценки нет"));

    // Black ahead by 6 after the second move: a black point below the zero line.
    const QPoint zero = Graph().PointOf(2);
    const QColor background = PixelAt(zero - QPoint(0, 12));
    Game().RecordPositionScore(2, -6, 10, false);
    const QPoint point = Graph().PointOf(2);
    EXPECT_EQ(point.x(), zero.x());
    EXPECT_GT(point.y(), zero.y() + 10);
    EXPECT_EQ(PixelAt(point), QColor(Qt::black));
    EXPECT_EQ(PixelAt(zero - QPoint(0, 12)), background);
    EXPECT_EQ(Graph().PointOf(1).y(), zero.y());  // not analysed: no point

    // A click on the point shows its position, as the move list's line does.
    QTest::mouseClick(&Graph(), Qt::LeftButton, {}, point + QPoint(1, 0));
    EXPECT_EQ(Game().HistoryIndex(), 2);
    EXPECT_EQ(ListRow(), 2);
    EXPECT_EQ(Game().Position(), Game().PositionHistory()[2].Cells);
    EXPECT_EQ(chart->text(QAccessible::Name),
              QString::fromUtf8("График оценок. Ход 2: +6 в пользу чёрных, глубина 10"));

    // The keyboard, with the focus on the graph.
    Graph().setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(Graph().hasFocus());
    QTest::keyClick(&Graph(), Qt::Key_Left);
    EXPECT_EQ(Game().HistoryIndex(), 1);
    EXPECT_EQ(ListRow(), 1);
    EXPECT_EQ(chart->text(QAccessible::Name), QString::fromUtf8("График оценок. Ход 1: оценки нет"));
    QTest::keyClick(&Graph(), Qt::Key_Home);
    EXPECT_EQ(Game().HistoryIndex(), 0);
    QTest::keyClick(&Graph(), Qt::Key_End);
    EXPECT_EQ(Game().HistoryIndex(), 3);
}

}  // namespace
