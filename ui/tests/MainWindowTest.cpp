// The main window driven as a person drives it: mouse events at client
// pixels, the commands' actions, and every box answered through the
// window's messenger.

#include "ui/tests/MainWindowFixture.h"

#include <QFontMetrics>

namespace {

TEST_F(MainWindow, ClicksReachTheBoardOnlyInsideItsOutline) {
    WriteSettings(true, {}, true, {});
    ASSERT_EQ(Open(), GameOutcome::Ready);
    // Square (0, 3) and (7, 3) are not legal at the start: a click that
    // reaches the game there is answered with "Так ходить нельзя".
    const struct {
        int X, Y;
        bool Reaches;
    } cases[] = {{50, 225, false}, {51, 225, true}, {450, 225, true}, {451, 225, false},
                 {225, 50, false}, {225, 51, true}, {225, 450, true}, {225, 451, false}};
    for (const auto& c : cases) {
        Messages.clear();
        ClickAt(c.X, c.Y);
        EXPECT_EQ(Messages, c.Reaches ? Lines{"Так ходить нельзя"} : Lines{}) << c.X << "," << c.Y;
    }
    EXPECT_EQ(Game().HistoryIndex(), 0);
}

TEST_F(MainWindow, PersonAgainstPersonOpeningShowsScoreHistoryAndDiscs) {
    WriteSettings(true, {}, true, {});
    ASSERT_EQ(Open(), GameOutcome::Ready);
    EXPECT_EQ(LabelText("DLLName1"), "Игрок 1 - Человек");
    EXPECT_EQ(LabelText("LB0"), "A");
    EXPECT_EQ(LabelText("LB22"), "8");
    EXPECT_EQ(ListLines(), (Lines{"Начало игры", "Текущий ход"}));
    const QColor empty = Window->BoardArea().PixelAt(SquareEdge(5) + 25, SquareEdge(3) + 25);

    Click(5, 3);
    EXPECT_EQ(LabelText("L1"), "Белые: 4");
    EXPECT_EQ(LabelText("L2"), "Чёрные: 1");
    EXPECT_EQ(ListLines(), (Lines{"Начало игры", "1. Белые ... D:6", "Текущий ход"}));
    EXPECT_EQ(ListRow(), 1);
    TBoardArea& area = Window->BoardArea();
    EXPECT_NE(area.PixelAt(SquareEdge(5) + 25, SquareEdge(3) + 25), empty);  // the new disc
    EXPECT_EQ(area.PixelAt(SquareEdge(5), SquareEdge(3) + 25), QColor(Qt::black));  // its outline
    // The marker below the board now shows Black's disc.
    EXPECT_EQ(area.PixelAt(MarkerX + 24, MarkerY + 24).lightness(),
              area.PixelAt(SquareEdge(3) + 25, SquareEdge(4) + 25).lightness());
    EXPECT_TRUE(Messages.empty());
}

TEST_F(MainWindow, HistoryCommandsStopAtTheirBoundsAndTheListFollows) {
    OpenWithThreeMoves();
    const TCommands& commands = Window->Commands();
    for (int i = 0; i < 5; ++i)
        commands.N18->trigger();  // one move back, four times and once more
    EXPECT_EQ(Game().HistoryIndex(), 0);
    EXPECT_EQ(ListRow(), 0);
    EXPECT_EQ(Game().BoardBlock().Cells, StartPosition());
    commands.N19->trigger();
    EXPECT_EQ(Game().HistoryIndex(), 1);
    EXPECT_EQ(ListRow(), 1);
    // A line picked in the list shows its position.
    THistoryList& list = *Window->HistoryPanel().List();
    const QRect line = list.visualItemRect(list.item(2));
    QMouseEvent press(QEvent::MouseButtonPress, line.center(), list.viewport()->mapToGlobal(line.center()),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &press);
    EXPECT_EQ(Game().HistoryIndex(), 2);
    EXPECT_EQ(ListRow(), 2);
    commands.N21->trigger();  // back to the last position
    EXPECT_EQ(Game().HistoryIndex(), 3);
    EXPECT_EQ(ListRow(), 4);
    EXPECT_FALSE(Game().BoardBlock().ViewingHistory);
    commands.N19->trigger();  // already there
    EXPECT_EQ(Game().HistoryIndex(), 3);
}

TEST_F(MainWindow, ContinuingFromASelectedMoveAsksFirst) {
    OpenWithThreeMoves();
    const TCommands& commands = Window->Commands();
    commands.N18->trigger();
    commands.N18->trigger();
    Answers = {MessageAnswer::No};
    Click(2, 3);  // a click on the board while an earlier position is shown asks
    EXPECT_EQ(Messages, Lines{"Вы действительно хотите начать с этой позиции?"});
    EXPECT_EQ(ListLines().size(), 5u);
    Answers = {MessageAnswer::Yes};
    commands.N20->trigger();
    EXPECT_EQ(ListLines(), (Lines{"Начало игры", "1. Белые ... D:6", "Текущий ход"}));
    EXPECT_EQ(ListRow(), 1);
    EXPECT_FALSE(Game().BoardBlock().ViewingHistory);
    Click(5, 2);  // play goes on from there
    EXPECT_EQ(Game().HistoryIndex(), 2);
}

TEST_F(MainWindow, CloseQuestionKeepsTheWindowUnlessTheGameIsSavedOrDropped) {
    WriteSettings(true, {}, true, {});
    ASSERT_EQ(Open(), GameOutcome::Ready);
    EXPECT_TRUE(Window->close());  // no move yet: nothing is asked
    EXPECT_TRUE(Messages.empty());

    const std::string path = Folder + "game.rvr";
    const struct {
        MessageAnswer Answer;
        std::optional<std::string> File;
        bool Closes;
    } cases[] = {{MessageAnswer::Cancel, {}, false},
                 {MessageAnswer::Yes, std::nullopt, false},  // the save dialog cancelled
                 {MessageAnswer::Yes, path, true},
                 {MessageAnswer::No, {}, true}};
    for (const auto& c : cases) {
        ASSERT_EQ(Open(), GameOutcome::Ready);
        Click(5, 3);
        std::filesystem::remove(Folder + "sv.dat");
        Messages.clear();
        Answers = {c.Answer};
        Files = {c.File};
        EXPECT_EQ(Window->close(), c.Closes);
        EXPECT_EQ(Messages.at(0), "Хотите сохранить игру, чтобы потом продолжить её?");
        EXPECT_TRUE(std::filesystem::exists(Folder + "sv.dat"));  // written whatever the answer
    }
    EXPECT_EQ(std::filesystem::file_size(path), 4170u + 3 * 20);
}

TEST_F(MainWindow, FirstStartWithoutTheDefaultLibraryGoesThroughThePlayerDialog) {
    // No "sv.dat" and no plug-in beside the program: player 2 cannot be bound.
    OnDialog = [this] {
        Game().ChangeSettings({true, true, Game().BoardBlock().SaveWindowState != 0, Game().Settings()});
        EXPECT_TRUE(Game().SaveSettingsNow());
        return int(QDialog::Accepted);
    };
    EXPECT_EQ(Open(), GameOutcome::Restarted);
    EXPECT_EQ(Dialogs, 1);
    EXPECT_FALSE(Window->IsTerminating());
    EXPECT_EQ(LabelText("DLLName2"), "Игрок 2 - Человек");
    EXPECT_EQ(Window->findChildren<QLabel*>("LB0").size(), 1);  // one set of coordinates
    // The restart applied the colours: the window's background around the board.
    EXPECT_EQ(Window->BoardArea().PixelAt(10, 300), ResolveColour(0x80000018, QApplication::palette()));
    Click(5, 3);
    EXPECT_EQ(Game().HistoryIndex(), 1);

    Window.reset();
    std::filesystem::remove(Folder + "sv.dat");
    OnDialog = nullptr;  // Cancel
    EXPECT_EQ(Open(), GameOutcome::Ending);
    EXPECT_TRUE(Window->IsTerminating());
    EXPECT_TRUE(Window->close());  // nothing is asked on the way out
    EXPECT_TRUE(Messages.empty());
}

TEST_F(MainWindow, ComputersPlayAWholeGameWhileTheWindowAnswersItsEvents) {
    WriteSettings(false, SCRIPT_A_PATH, false, SCRIPT_B_PATH);
    ASSERT_EQ(Open(), GameOutcome::Ready);
    EXPECT_TRUE(Game().BoardBlock().GameStopped);  // a computer as White waits for "Новая игра"
    Answers = {};
    int shownAt = -1;
    // Posted before the game starts, handled by one of its message pumps.
    QTimer::singleShot(0, Window.get(), [&] { shownAt = Game().HistoryIndex(); });
    Window->Commands().N4->trigger();
    EXPECT_TRUE(Game().BoardBlock().GameStopped);  // the game ran to its end in that call
    EXPECT_GT(Game().HistoryIndex(), 50);
    EXPECT_GE(shownAt, 0);
    EXPECT_LT(shownAt, Game().HistoryIndex());
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back().rfind("Белые победили", 0) == 0 || Messages.back().rfind("Чёрные победили", 0) == 0 ||
                  Messages.back() == "Ничья",
              true);
    EXPECT_EQ(int(ListLines().size()), Game().HistoryIndex() + 2);
}

TEST_F(HeldMove, TheWindowAnswersAtOnceAndHoldsWhatWouldChangeTheGame) {
    WriteSettings(true, {}, false, GATED_B_PATH);
    ASSERT_EQ(Open(), GameOutcome::Ready);
    TBoardArea& area = Window->BoardArea();
    const QColor empty = area.PixelAt(SquareEdge(0) + 25, SquareEdge(0) + 25);
    ClickIntoAHeldMove([&] {
        const TCommands& commands = Window->Commands();
        commands.N16->trigger();
        EXPECT_FALSE(Window->HistoryPanel().isVisible());
        // Hints drawn now show the host's position, not the plug-in's scribbles.
        commands.N7->trigger();
        EXPECT_EQ(area.PixelAt(SquareEdge(0) + 25, SquareEdge(0) + 25), empty);
        // "Новая игра" asks at once: the call may never end. Yes ends the
        // library, and the new game follows without another question.
        commands.N4->trigger();
        EXPECT_EQ(Messages, Lines{"Библиотека GatedB" + std::string(SharedLibrarySuffix) +
                                  " ещё не ответила на вызов ComputerMove. Остановить её и начать новую игру?"});
    });
    QCoreApplication::processEvents();  // the held new game
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Game().HistoryIndex(), 0);
    EXPECT_FALSE(Game().BoardBlock().GameStopped);
}

TEST_F(HeldMove, ClosingAsksAtOnceAndTheAnswerIsNeitherPlayedNorShown) {
    WriteSettings(true, {}, false, GATED_B_PATH);
    ASSERT_EQ(Open(), GameOutcome::Ready);
    ClickIntoAHeldMove([&] {
        Answers = {MessageAnswer::No};
        EXPECT_TRUE(Window->close());
        EXPECT_FALSE(Window->isVisible());
        EXPECT_EQ(Messages, Lines{"Хотите сохранить игру, чтобы потом продолжить её?"});
    });
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Game().HistoryIndex(), 1);
    EXPECT_TRUE(Window->IsTerminating());
}

TEST_F(MainWindow, HistoryPanelToggleSetsTheWidthAndShortcutsStillWork) {
    WriteSettings(true, {}, true, {});
    ASSERT_EQ(Open(), GameOutcome::Ready);
    const TCommands& commands = Window->Commands();
    commands.N16->trigger();
    EXPECT_EQ(Window->BoardArea().width(), 484);
    EXPECT_FALSE(Window->HistoryPanel().isVisible());
    commands.N16->trigger();
    EXPECT_EQ(Window->BoardArea().width(), 632);
    EXPECT_TRUE(Window->HistoryPanel().isVisible());
    // Hints and visualisation exclude each other, both ways.
    commands.N7->trigger();
    EXPECT_TRUE(commands.N7->isChecked());
    EXPECT_EQ(Game().BoardBlock().HintOverlay[CellIndex(5, 3)], White);
    commands.N12->trigger();
    EXPECT_TRUE(commands.N12->isChecked());
    EXPECT_FALSE(commands.N7->isChecked());
    EXPECT_EQ(Game().BoardBlock().HintOverlay, EmptyBoard());
    commands.N7->trigger();
    EXPECT_FALSE(commands.N12->isChecked());
}

TEST_F(MainWindow, PlayerDialogIsOnScreenWholeBeforeItsErrorBox) {
    // The dialog shown for real. Its box comes up once the dialog's window is
    // on screen at its full size, controls and all.
    QDialog* current = nullptr;
    int checked = 0;
    OnMessage = [&] {
        ASSERT_NE(current, nullptr);
        ++checked;
        EXPECT_TRUE(current->windowHandle() && current->windowHandle()->isVisible());
        EXPECT_GE(current->width(), 400);
        EXPECT_GE(current->height(), 250);
        for (const char* name : {"SB", "CLB", "CB", "GB3", "ES", "S1", "CB1"}) {
            auto* control = current->findChild<QWidget*>(name);
            EXPECT_TRUE(control && control->isVisible()) << name;
        }
    };
    int answer = QDialog::Accepted;
    RunDialog = [&](QDialog& dialog) {
        current = &dialog;
        dialog.show();
        for (int i = 0; i < 20 && Messages.empty(); ++i)
            QCoreApplication::processEvents();
        dialog.hide();
        current = nullptr;
        if (answer == QDialog::Accepted)
            dialog.findChild<QPushButton*>("SB")->click();  // two persons, as the dialog shows them
        return answer;
    };
    // First start: no "sv.dat" and no plug-in beside the program.
    EXPECT_EQ(Open(), GameOutcome::Restarted);
    EXPECT_EQ(Messages, Lines{"Не удалось загрузить настройки"});
    EXPECT_EQ(LabelText("DLLName2"), "Игрок 2 - Человек");

    // "Параметры" while the settings file cannot be read.
    std::filesystem::remove(Folder + "sv.dat");
    Messages.clear();
    answer = QDialog::Rejected;
    Window->Commands().N8->trigger();
    EXPECT_EQ(Messages, Lines{"Не удалось загрузить настройки"});
    EXPECT_EQ(checked, 2);
}

TEST_F(MainWindow, PlayerChangedToAComputerOnItsTurnMovesAtOnce) {
    WriteSettings(true, {}, true, {});
    ASSERT_EQ(Open(), GameOutcome::Ready);
    Click(5, 3);
    ASSERT_EQ(Game().BoardBlock().SideToMove, Black);
    OnDialog = [this] {
        TSettingsChoice choice{true, false, Game().BoardBlock().SaveWindowState != 0, Game().Settings()};
        choice.Settings.LibraryPath[1] = SCRIPT_B_PATH;
        Game().ChangeSettings(choice);
        EXPECT_TRUE(Game().SaveSettingsNow());
        return int(QDialog::Accepted);
    };
    Window->Commands().N8->trigger();
    EXPECT_EQ(Game().HistoryIndex(), 2);  // Black's answer, without a click
    EXPECT_EQ(Game().BoardBlock().SideToMove, White);
    EXPECT_FALSE(Game().BoardBlock().GameStopped);
    EXPECT_EQ(ListLines().size(), 4u);
    Window->Commands().N8->trigger();  // a person to move: nothing is played
    EXPECT_EQ(Game().HistoryIndex(), 2);
}

TEST_F(MainWindow, LongLibraryNameIsElidedBeforeTheHistoryPanel) {
    const std::string name = std::string(150, 'x') + "-player" + SharedLibrarySuffix;
    const std::string path = Folder + name;
    std::filesystem::copy_file(SCRIPT_B_PATH, path);
    WriteSettings(true, {}, false, path);
    ASSERT_EQ(Open(), GameOutcome::Ready);
    QLabel& label = *Window->Label("DLLName2");
    const int panelLeft = Window->HistoryPanel().x();
    // Laid out for Arial's metrics: the text before the name takes about half
    // the room. Qt's offscreen platform under Wine measures in a far wider
    // substitute, in which that text alone fills the room.
    const int prefix = QFontMetrics(label.font()).horizontalAdvance("Игрок 2 - Компьютер. Библиотека: xxx");
    if (prefix > panelLeft - label.x() - 40)
        GTEST_SKIP() << "the label's font measures " << prefix << " px for the text before the name";
    for (bool panel : {true, false}) {
        SCOPED_TRACE(panel ? "panel shown" : "panel hidden");
        const QString text = label.text();
        EXPECT_TRUE(text.startsWith("Игрок 2 - Компьютер. Библиотека: xxx")) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QString("-player") + SharedLibrarySuffix)) << text.toStdString();
        EXPECT_TRUE(text.contains(QChar(0x2026)));  // the ellipsis
        EXPECT_LE(label.geometry().right(), panel ? panelLeft : Window->BoardArea().width());
        EXPECT_GT(label.geometry().right(), (panel ? panelLeft : Window->BoardArea().width()) - 40);
        EXPECT_EQ(label.toolTip().toStdString(), path);
        Window->Commands().N16->trigger();
    }
    EXPECT_EQ(Window->Label("DLLName1")->toolTip(), QString());
}

TEST_F(MainWindow, HistoryListKeepsTheCurrentLineInViewAndNoBandAtTheStart) {
    WriteSettings(true, {}, true, {});
    ASSERT_EQ(Open(), GameOutcome::Ready);
    THistoryList& list = *Window->HistoryPanel().List();
    // Right after a new game no line is current, also once the list has the focus.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&list, &focus);
    EXPECT_FALSE(list.currentIndex().isValid());

    // A game of 60 moves: the highlighted line and "Текущий ход" in full.
    Lines lines{"Начало игры"};
    for (int move = 1; move <= 60; ++move)
        lines.push_back(std::to_string(move) + (move < 10 ? ". " : ".") + "Белые ... A:1");
    lines.push_back("Текущий ход");
    for (int highlighted : {60, 59, 30, 1}) {
        SCOPED_TRACE(highlighted);
        Window->HistoryPanel().ShowHistory(lines, highlighted);
        const QRect view = list.viewport()->rect();
        EXPECT_TRUE(view.contains(list.visualItemRect(list.item(highlighted))));
        if (highlighted >= 59) {
            EXPECT_TRUE(view.contains(list.visualItemRect(list.item(61))));
        }
    }
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
}

}  // namespace
