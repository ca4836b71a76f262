// "Копировать партию" and "Вставить партию" as a person reaches them: the
// "Игра" menu, their shortcuts, and the clipboard both ways.

#include "ui/tests/MainWindowFixture.h"

#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <set>

namespace {

// The window opens on a ready game and is made active so that its Ctrl+Shift shortcuts reach it.
class ClipboardGame : public MainWindow {
protected:
    void SetUp() override {
        MainWindow::SetUp();
        WriteSettings(true, {}, true, {});
        ASSERT_EQ(Open(), GameOutcome::Ready);
        QApplication::setActiveWindow(Window.get());  // the window's shortcuts
    }
    // Sends the key with Ctrl and Shift held, as both clipboard commands are bound.
    void Key(Qt::Key key) { QTest::keyClick(Window.get(), key, Qt::ControlModifier | Qt::ShiftModifier); }
    static QClipboard& Clipboard() { return *QGuiApplication::clipboard(); }
};

// Checks the "Игра" menu's texts in order, with separators left out. The set refuses a duplicate,
// so any shortcut given twice among the window's actions fails.
TEST_F(ClipboardGame, TheGameMenuHoldsBothWithShortcutsNoOtherCommandHas) {
    const auto* menu = Window->findChild<QMenu*>("N1");
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts.push_back(action->text().toStdString());
    EXPECT_EQ(texts, (Lines{"Новая игра", "Статистика", "Загрузить игру", "Сохранить игру", "Копировать партию",
                            "Вставить партию", "Разбор партии", "Прервать разбор", "Выход"}));
    std::set<QString> shortcuts;
    for (const QAction* action : Window->actions()) {
        const QString shortcut = action->shortcut().toString();
        EXPECT_TRUE(shortcut.isEmpty() || shortcuts.insert(shortcut).second) << shortcut.toStdString();
    }
    EXPECT_EQ(Window->Commands().CopyGame->shortcut(), QKeySequence("Ctrl+Shift+C"));
    EXPECT_EQ(Window->Commands().PasteGame->shortcut(), QKeySequence("Ctrl+Shift+V"));
}

TEST_F(ClipboardGame, PasteSetsTheGameUpAndCopyGivesItBack) {
    // Upper and lower case, commas, spaces and a final newline are all accepted: three moves,
    // history at 3.
    Clipboard().setText("F5, d6, c3\n");
    Key(Qt::Key_V);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Game().HistoryIndex(), 3);
    EXPECT_EQ(ListLines(),
              (Lines{"Начало игры", "1. Белые ... F:4", "2. Чёрные .. D:3", "3. Белые ... C:6", "Текущий ход"}));
    EXPECT_EQ(LabelText("L1"), "Белые: 5");
    EXPECT_EQ(LabelText("L2"), "Чёрные: 2");
    Click(4, 5);  // f4, Black's move on the pasted position
    EXPECT_EQ(Game().HistoryIndex(), 4);
    Clipboard().clear();
    Key(Qt::Key_C);
    // Copy gives the game back in lower case without separators, including the move just made.
    EXPECT_EQ(Clipboard().text().toStdString(), "f5d6c3f4");
}

TEST_F(ClipboardGame, WhatIsNoGameIsRefusedInABox) {
    // One move is made first, so the history index of 1 afterwards shows that neither paste
    // replaced the game.
    Click(5, 3);
    Clipboard().setText("f5 xyz");
    Key(Qt::Key_V);
    Clipboard().clear();
    Key(Qt::Key_V);
    // The position counts characters from 1: in "f5 xyz" the x is the fourth.
    EXPECT_EQ(Messages, (Lines{"Не удалось прочитать партию: «xyz» в позиции 4 — это не ход",
                               "В буфере обмена нет партии"}));
    EXPECT_EQ(Game().HistoryIndex(), 1);
}

}  // namespace
