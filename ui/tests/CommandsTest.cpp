// The commands as a person reaches them: shortcuts, the toggles and their
// exclusion, the status bar's hints, and the notices the messages toggle
// silences.

#include "storage/SettingsFile.h"
#include "ui/BoardArea.h"
#include "ui/HistoryPanel.h"
#include "ui/Reversi.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using Lines = std::vector<std::string>;

// Each test opens the main window on a temporary folder. Boxes are answered Ok or No, file
// questions are cancelled and dialogs rejected, and each is recorded in Messages or Reached.
class Commands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Temporary.isValid());
        Folder = Temporary.path().toStdString() + "/";
        Window = std::make_unique<TF>(Folder, "");
        Window->Messenger.MessageHook = [this](const TMessage& message) {
            Messages.push_back(message.Text);
            // Questions get No, so a confirmation never changes the game.
            return message.Buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
        };
        Window->Messenger.FileHook = [this](const TFileQuestion& question) -> std::optional<std::string> {
            Reached.push_back(question.Save ? "save dialog" : "open dialog");
            return std::nullopt;
        };
        Window->Messenger.DialogHook = [this](QDialog& dialog) {
            Reached.push_back(dialog.windowTitle().toStdString());
            return int(QDialog::Rejected);
        };
        // Two persons, so that nothing waits for a plug-in.
        TGameController& game = Window->Game();
        // Both players are made persons and saved, so FormShow finds the file and opens on a ready
        // game.
        game.ChangeSettings({true, true, game.BoardBlock().SaveWindowState != 0, game.Settings()});
        ASSERT_TRUE(Window->Game().SaveSettingsNow());
        Window->show();
        QApplication::setActiveWindow(Window.get());
        ASSERT_EQ(Window->FormShow(), GameOutcome::Ready);
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Window.get(), Qt::Key(key), modifiers);
    }

    QTemporaryDir Temporary;
    std::string Folder;
    std::unique_ptr<TF> Window;
    Lines Messages, Reached;
};

// Pressing F5 twice returns the panel to how it opened: shown, with the board area 632 wide. Once
// more hides it, and the board area and status bar both shrink to 484.
TEST_F(Commands, HistoryPanelF5TwiceAndOnce) {
    Key(Qt::Key_F5);
    Key(Qt::Key_F5);
    EXPECT_EQ(Window->BoardArea().width(), 632);
    EXPECT_TRUE(Window->HistoryPanel().isVisible());
    EXPECT_TRUE(Window->Commands().N16->isChecked());
    Key(Qt::Key_F5);
    EXPECT_EQ(Window->BoardArea().width(), 484);
    EXPECT_FALSE(Window->HistoryPanel().isVisible());
    EXPECT_FALSE(Window->Commands().N16->isChecked());
    EXPECT_EQ(Window->StatusBar().width(), 484);
}

TEST_F(Commands, EveryShortcutReachesItsCommandWithThePanelHidden) {
    Key(Qt::Key_F5);
    ASSERT_FALSE(Window->HistoryPanel().isVisible());
    TGameController& game = Window->Game();
    Key(Qt::Key_F2);
    EXPECT_TRUE(Window->Commands().N7->isChecked());
    Key(Qt::Key_F3);  // visualisation on takes the hints off
    EXPECT_TRUE(Window->Commands().N12->isChecked());
    EXPECT_FALSE(Window->Commands().N7->isChecked());
    // F4 switches messages off; the second press turns them back on, so later confirmations are
    // asked.
    Key(Qt::Key_F4);
    EXPECT_FALSE(Window->Commands().N11->isChecked());
    Key(Qt::Key_F4);

    // Two clicks on the board area, in its own pixels, make two moves.
    QTest::mouseClick(&Window->BoardArea(), Qt::LeftButton, {}, QPoint(325, 225));
    QTest::mouseClick(&Window->BoardArea(), Qt::LeftButton, {}, QPoint(325, 175));
    ASSERT_EQ(game.HistoryIndex(), 2);
    Key(Qt::Key_F6);
    EXPECT_EQ(game.HistoryIndex(), 1);
    Key(Qt::Key_F7);
    EXPECT_EQ(game.HistoryIndex(), 2);
    Key(Qt::Key_F6);
    Key(Qt::Key_F8);  // answered No
    EXPECT_EQ(Messages.back(), "Вы действительно хотите начать с этой позиции?");
    // F9 returns to the last position: index 2, no longer viewing history.
    Key(Qt::Key_F9);
    EXPECT_EQ(game.HistoryIndex(), 2);
    EXPECT_FALSE(game.BoardBlock().ViewingHistory);

    const struct {
        int Key;
        const char* Reaches;
    } dialogs[] = {{Qt::Key_I, "Статистика игры"},
                   {Qt::Key_O, "open dialog"},
                   {Qt::Key_S, "save dialog"},
                   {Qt::Key_P, "Выбор игроков"},
                   {Qt::Key_A, "О программе"}};
    // Each Ctrl+key must reach exactly its own dialog or file question, so Reached is cleared
    // before each one.
    for (const auto& d : dialogs) {
        Reached.clear();
        Key(d.Key, Qt::ControlModifier);
        EXPECT_EQ(Reached, Lines{d.Reaches}) << d.Reaches;
    }
    Messages.clear();
    Key(Qt::Key_N, Qt::ControlModifier);  // a game runs: asked, answered No
    EXPECT_EQ(Messages, Lines{"Вы действительно начать новую игру?"});
    EXPECT_EQ(game.HistoryIndex(), 2);
    Messages.clear();
    Key(Qt::Key_X, Qt::ControlModifier);  // the close question, answered No: closes
    EXPECT_EQ(Messages, Lines{"Хотите сохранить игру, чтобы потом продолжить её?"});
    EXPECT_FALSE(Window->isVisible());
}

TEST_F(Commands, MessagesOffSilenceNoticesButNotErrors) {
    Key(Qt::Key_F4);
    ASSERT_FALSE(Window->Game().MessagesOn());
    QTest::mouseClick(&Window->BoardArea(), Qt::LeftButton, {}, QPoint(75, 75));  // illegal
    EXPECT_TRUE(Messages.empty());
    // The chooser now names a file that does not exist; the load error still shows with messages
    // off.
    Window->Messenger.FileHook = [this](const TFileQuestion&) { return std::optional<std::string>(Folder + "nothing.rvr"); };
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Messages, Lines{"Не удалось загрузить игру"});
}

// The hints action's tooltip is also its status text. Shown from toolbar button TB3, it fills the
// status bar. A status-tip event sent to SB1 shows the undo action's text.
TEST_F(Commands, StatusBarShowsTheLongHintOfWhatIsUnderThePointer) {
    QAction& hints = *Window->Commands().N7;
    EXPECT_EQ(hints.toolTip().toStdString(), "Показывать/Не показывать подсказки");
    hints.showStatusText(Window->findChild<QWidget*>("TB3"));
    EXPECT_EQ(Window->StatusBar().currentMessage().toStdString(), "Показывать/Не показывать подсказки");
    QStatusTipEvent tip(Window->Commands().N18->statusTip());
    QApplication::sendEvent(Window->findChild<QWidget*>("SB1"), &tip);
    EXPECT_EQ(Window->StatusBar().currentMessage().toStdString(), "Отменить последний сделанный ход");
}

}  // namespace

namespace {

// Buttons are 24 wide and dividers 8: from 5 the buttons reach 29, 53, 77 and 101, where DIV1
// takes up to 109.
TEST_F(Commands, ToolBarButtonsAndDividersSitAtTheirPixels) {
    // Buttons 24 wide from 5 pixels in, dividers 8 wide: the bar ends at 293.
    const struct {
        const char* Name;
        int Left, Width;
    } places[] = {{"TB1", 5, 24},    {"TB6", 29, 24},  {"TB9", 53, 24},  {"TB10", 77, 24}, {"DIV1", 101, 8},
                  {"TB3", 109, 24},  {"TB8", 133, 24}, {"TB7", 157, 24}, {"TB11", 181, 24}, {"DIV2", 205, 8},
                  {"TB2", 213, 24},  {"DIV3", 237, 8}, {"TB4", 245, 24}, {"TB5", 269, 24}};
    auto* bar = Window->findChild<QWidget*>("TB");
    ASSERT_NE(bar, nullptr);
    for (const auto& place : places) {
        QWidget* item = nullptr;
        // Dividers are actions of the bar, found by object name and placed through
        // widgetForAction; buttons are child widgets found by name.
        if (std::string(place.Name).rfind("DIV", 0) == 0) {
            for (QAction* action : bar->actions())
                if (action->objectName() == place.Name)
                    item = static_cast<QToolBar*>(bar)->widgetForAction(action);
        } else {
            item = bar->findChild<QWidget*>(place.Name);
        }
        ASSERT_NE(item, nullptr) << place.Name;
        EXPECT_EQ(item->geometry().left(), place.Left) << place.Name;
        EXPECT_EQ(item->width(), place.Width) << place.Name;
        EXPECT_TRUE(item->isVisible()) << place.Name;
    }
    EXPECT_TRUE(bar->toolTip().isEmpty());  // no customisation to promise
}

}  // namespace
