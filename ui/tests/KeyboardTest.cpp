// The board played from the keyboard, and what a screen reader finds on it:
// the table of cells, the announced moves and the named controls.

#include "ui/BoardGrid.h"
#include "ui/tests/MainWindowFixture.h"

#include <QAccessible>
#include <QImage>
#include <QKeyEvent>
#include <QToolBar>
#include <QToolButton>

namespace {

class Keyboard : public MainWindow {
protected:
    void Key(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&Window->BoardGrid(), &press);
    }
    Square Focus() { return Window->BoardGrid().FocusSquare(); }
    std::string Cell(int row, int column) {
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&Window->BoardGrid());
        return table->child(TBoardGrid::CellIndexOf(row, column))->text(QAccessible::Name).toStdString();
    }
};

TEST_F(Keyboard, KeysMoveTheFocusSquareAndEnterPlaysItAsAClick) {
    WriteSettings(true, {}, true, {});
    ASSERT_EQ(Open(), GameOutcome::Ready);
    TBoardGrid& grid = Window->BoardGrid();
    EXPECT_TRUE(grid.hasFocus() || !Window->isActiveWindow());
    EXPECT_FALSE(grid.IsFocusSquareShown());

    // The first key only shows the square, on White's first legal move C:5.
    Key(Qt::Key_Right);
    EXPECT_TRUE(grid.IsFocusSquareShown());
    EXPECT_EQ(SquareName(Focus().Row, Focus().Column), "C:5");
    // A frame in a colour that stands out on the green board, over the square.
    const QImage frame = grid.grab().toImage();
    EXPECT_EQ(frame.pixelColor(SquarePitch * 4 + 2, SquarePitch * 2 + 25), QColor(255, 230, 0));

    Key(Qt::Key_Right);  // C:6 is no move for White: the click's notice
    Key(Qt::Key_Return);
    EXPECT_EQ(Messages, Lines{"Так ходить нельзя"});
    Key(Qt::Key_End);
    EXPECT_EQ(SquareName(Focus().Row, Focus().Column), "F:4");
    Key(Qt::Key_Home);
    Key(Qt::Key_Space);
    EXPECT_EQ(ListLines(), (Lines{"Начало игры", "1. Белые ... C:5", "Текущий ход"}));
    EXPECT_EQ(Window->Announced().toStdString(), "1. Белые ... C:5");
    EXPECT_EQ(Cell(4, 2), "C:5, белая фишка");
    EXPECT_EQ(LabelText("L1"), "Белые: 4");

    // No wrap at the edge.
    for (int i = 0; i < 9; ++i)
        Key(Qt::Key_Up);
    EXPECT_EQ(Focus().Column, 0);

    // The mouse takes over: the square goes, the click plays as ever.
    Click(3, 2);
    EXPECT_FALSE(grid.IsFocusSquareShown());
    EXPECT_EQ(Game().HistoryIndex(), 2);
}

TEST_F(HeldMove, EnterWhileTheComputerThinksIsHeldLikeAClick) {
    WriteSettings(true, {}, false, GATED_B_PATH);
    ASSERT_EQ(Open(), GameOutcome::Ready);
    Square pressed{};
    ClickIntoAHeldMove([&] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&Window->BoardGrid(), &key);  // shows the square
        QApplication::sendEvent(&Window->BoardGrid(), &key);  // plays it: held
        pressed = Window->BoardGrid().FocusSquare();
        EXPECT_TRUE(Messages.empty());
        EXPECT_EQ(Game().HistoryIndex(), 1);
    });
    // The held press ran as a held click runs: inside the computer's turn,
    // where the person is not to move, so it is dropped without a word.
    EXPECT_TRUE(Messages.empty()) << SquareName(pressed.Row, pressed.Column);
    EXPECT_EQ(Game().HistoryIndex(), 2);
}

TEST_F(Keyboard, ScreenReadersFindATableOfNamedCells) {
    WriteSettings(true, {}, true, {});
    ASSERT_EQ(Open(), GameOutcome::Ready);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&Window->BoardGrid());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name).toStdString(), "Игровая доска");
    ASSERT_EQ(table->childCount(), 64);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 8);
    EXPECT_EQ(cells->columnCount(), 8);
    // Row C (the third line from the top), square 5: the Board's (4, 2).
    QAccessibleInterface* c5 = cells->cellAt(2, 4);
    ASSERT_NE(c5, nullptr);
    EXPECT_EQ(c5->role(), QAccessible::Cell);
    EXPECT_EQ(c5->text(QAccessible::Name).toStdString(), "C:5, пусто, можно ходить");
    EXPECT_EQ(table->indexOfChild(c5), TBoardGrid::CellIndexOf(4, 2));
    EXPECT_EQ(c5->tableCellInterface()->rowIndex(), 2);
    EXPECT_EQ(Cell(3, 3), "D:4, белая фишка");
    EXPECT_EQ(Cell(3, 4), "E:4, чёрная фишка");
    EXPECT_EQ(Cell(0, 0), "A:1, пусто");
    // The same cell every time: a screen reader keeps hold of it.
    EXPECT_EQ(table->child(5), table->child(5));

    // Pressing a cell plays it as a click.
    c5->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Game().HistoryIndex(), 1);
    EXPECT_EQ(c5->text(QAccessible::Name).toStdString(), "C:5, белая фишка");
    EXPECT_EQ(Window->Label("L3")->accessibleName().toStdString(), "Ходят: чёрные");
}

TEST_F(Keyboard, NoticesAreAnnouncedAndToolbarButtonsDescribed) {
    WriteSettings(true, {}, true, {});
    ASSERT_EQ(Open(), GameOutcome::Ready);
    Click(0, 0);
    EXPECT_EQ(Window->Announced().toStdString(), "Так ходить нельзя");

    auto* bar = Window->findChild<QToolBar*>("TB");
    ASSERT_NE(bar, nullptr);
    const struct {
        const char* Button;
        const char* Name;
        const char* Description;
    } cases[] = {{"TB1", "Новая игра", "Нажмите эту кнопку, чтобы начать новую игру"},
                 {"TB8", "Визуализация хода", "Показывать/Не показывать выделение при наведении мыши на доску"},
                 {"TB5", "Выход", "Нажмите эту кнопку, чтобы выйти из игры"}};
    for (const auto& test : cases) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(bar->findChild<QWidget*>(test.Button));
        ASSERT_NE(button, nullptr) << test.Button;
        EXPECT_EQ(button->text(QAccessible::Name).toStdString(), test.Name);
        EXPECT_EQ(button->text(QAccessible::Description).toStdString(), test.Description);
    }
    // Every child of the bar has a name or is a divider.
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(bar);
    for (int i = 0; i < tree->childCount(); ++i) {
        QAccessibleInterface* child = tree->child(i);
        if (child->role() != QAccessible::Separator && !child->state().invisible) {
            EXPECT_FALSE(child->text(QAccessible::Name).isEmpty()) << i;
        }
    }
}

// The live status says each change once: a move, a notice, a new game's
// side to move; a redrawn board or a box closed says nothing again. A
// refused square with the notices off has no box: it is said every time.
TEST_F(Keyboard, ScreenReadersHearEachChangeOnceAndEveryRefusedSquare) {
    WriteSettings(true, {}, true, {});
    ASSERT_EQ(Open(), GameOutcome::Ready);
    // Named from the start, before anything was said.
    EXPECT_EQ(Window->Announced().toStdString(), "Ходят: белые");
    EXPECT_EQ(Window->Announcements(), 0);

    Key(Qt::Key_Right);  // shows the square on C:5
    Key(Qt::Key_Right);  // C:6, no move for White
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    // With the notices on each press has its box; the text changed once.
    EXPECT_EQ(Messages, (Lines{"Так ходить нельзя", "Так ходить нельзя"}));
    EXPECT_EQ(Window->Announced().toStdString(), "Так ходить нельзя");
    EXPECT_EQ(Window->Announcements(), 1);
    Window->BoardArea().OnRepaintAll();  // as after a box closes
    EXPECT_EQ(Window->Announcements(), 1);
    EXPECT_EQ(Window->Label("L3")->accessibleName().toStdString(), "Ходят: белые");

    Window->Commands().N11->trigger();  // the notices off (F4)
    ASSERT_FALSE(Game().MessagesOn());
    Messages.clear();
    for (int press = 1; press <= 2; ++press) {
        Key(Qt::Key_Return);
        EXPECT_TRUE(Messages.empty());
        EXPECT_EQ(Window->Announced().toStdString(), "Так ходить нельзя");
        EXPECT_EQ(Window->Announcements(), 1 + press);
    }
    // A legal square plays: its line is said, and nothing more.
    Key(Qt::Key_Home);
    Key(Qt::Key_Return);
    EXPECT_EQ(Window->Announced().toStdString(), "1. Белые ... C:5");
    EXPECT_EQ(Window->Announcements(), 4);
    EXPECT_EQ(Window->Label("L3")->accessibleName().toStdString(), "Ходят: чёрные");

    // A new game says who moves, once its board is drawn.
    Window->Commands().N4->trigger();
    EXPECT_EQ(Window->Announced().toStdString(), "Ходят: белые");
    EXPECT_EQ(Window->Announcements(), 5);
}

TEST_F(Keyboard, TabGoesFromTheBoardToTheMoveListAndItsButtons) {
    WriteSettings(true, {}, true, {});
    ASSERT_EQ(Open(), GameOutcome::Ready);
    std::vector<std::string> order;
    QWidget* board = &Window->BoardGrid();
    for (QWidget* w = board->nextInFocusChain(); w != board && order.size() < 60; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(Window.get()))
            order.push_back(w->objectName().toStdString());
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ(Lines(order.begin(), order.begin() + 5), (Lines{"LV", "SB1", "SB2", "SB3", "SB4"}));
}

}  // namespace
