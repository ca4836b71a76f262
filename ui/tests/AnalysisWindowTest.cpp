// The analysis in the window: its two items, and what a report of the
// analyser becomes on the board, in the status bar and in the cells' names.

#include "ui/AnalyserSelect.h"
#include "ui/BoardGrid.h"
#include "ui/tests/MainWindowFixture.h"

#include <QAccessible>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <thread>

namespace {

// An analyser that reports what the test gives it, from a thread of its own.
class TScriptedAnalysis final : public TAnalysisSource {
public:
    // Keeps the library path the window chose and the wake callback it passed to the factory;
    // Report calls that callback later.
    TScriptedAnalysis(std::string library, std::function<void()> wake)
        : Library(std::move(library)), Wake(std::move(wake)) {}
    // Each request drops the last report and takes the next number, which is returned and also put
    // into the state's Position: the first request is 1, the one after a move is 2.
    std::uint64_t Analyse(const Board&, CellValue) override {
        Given = {};
        Given.Position = ++Number;
        return Number;
    }
    // Stopping changes nothing, so a report given afterwards still reaches State.
    void Stop() override {}
    TAnalysisState State() const override { return Given; }
    const std::string& LibraryPath() const override { return Library; }

    // Stores the state, then calls the wake on a thread of its own and joins it, as an analyser's
    // thread would. The window acts on it only once the event loop runs, so every report here is
    // followed by processEvents.
    void Report(TAnalysisState state) {
        Given = std::move(state);
        std::thread([this] { Wake(); }).join();
    }

    std::string Library;
    std::function<void()> Wake;
    // Counts the Analyse calls since this source was made; tests read it to see how often the
    // window asked.
    std::uint64_t Number = 0;
    TAnalysisState Given;
};

class AnalysisWindow : public MainWindow {
protected:
    void SetUp() override {
        MainWindow::SetUp();
        // A one-byte file with a library's name puts an analyser library in the program folder;
        // the scripted source never reads it.
        std::ofstream(Folder + "Ironwood2" + SharedLibrarySuffix) << "x";
        WriteSettings(true, {}, true, {});
        ASSERT_EQ(Open(), GameOutcome::Ready);
        // Makes the window active so that F11 and F12 reach its shortcuts.
        QApplication::setActiveWindow(Window.get());
        // Every analyser the controller asks for is a scripted one. The controller keeps the
        // unique_ptr, and Source points only at the newest, staying null until analysis is first
        // turned on.
        Game().SetAnalysisFactory([this](const std::string& library, std::function<void()> wake) {
            auto source = std::make_unique<TScriptedAnalysis>(library, std::move(wake));
            Source = source.get();
            return source;
        });
    }
    // Gives the cell's name as a screen reader hears it: the child of the grid's accessible table
    // at CellIndexOf(row, column).
    QString CellName(int row, int column) {
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&Window->BoardGrid());
        return table->child(TBoardGrid::CellIndexOf(row, column))->text(QAccessible::Name);
    }
    QString Status() { return Window->findChild<QLabel*>("AnalysisStatus")->text(); }

    TScriptedAnalysis* Source = nullptr;
};

// Both items must sit in the move menu (object name N17) with their Russian texts and F11 and F12.
// Only the first is checkable, and no other window action may use the same key.
TEST_F(AnalysisWindow, TheItemsStandInTheMoveMenuWithShortcutsOfTheirOwn) {
    const TCommands& commands = Window->Commands();
    const QMenu* move = Window->menuBar()->findChild<QMenu*>("N17");
    ASSERT_NE(move, nullptr);
    const struct {
        QAction* Action;
        const char* Text;
        QKeySequence Shortcut;
        bool Checkable;
    } items[] = {{commands.N22, "Анализ позиции", QKeySequence(Qt::Key_F11), true},
                 {commands.N23, "Лучший ход", QKeySequence(Qt::Key_F12), false}};
    for (const auto& item : items) {
        EXPECT_EQ(item.Action->text(), QString::fromUtf8(item.Text));
        EXPECT_EQ(item.Action->shortcut(), item.Shortcut);
        EXPECT_EQ(item.Action->isCheckable(), item.Checkable);
        EXPECT_TRUE(move->actions().contains(item.Action)) << item.Text;
        for (const QAction* other : Window->actions()) {
            if (other != item.Action) {
                EXPECT_NE(other->shortcut(), item.Shortcut) << other->objectName().toStdString();
            }
        }
    }
    EXPECT_FALSE(commands.N22->isChecked());
}

TEST_F(AnalysisWindow, AReportShowsOnTheBoardAndInTheCellsNames) {
    // F11 turns position analysis on, which makes the first scripted source and asks it about the
    // shown position.
    QTest::keyClick(Window.get(), Qt::Key_F11);
    EXPECT_TRUE(Window->Commands().N22->isChecked());
    ASSERT_NE(Source, nullptr);
    EXPECT_FALSE(Window->Commands().N23->isEnabled());
    EXPECT_EQ(CellName(5, 3), QString::fromUtf8("D:6, пусто, можно ходить"));
    // White's four moves at the start: (5, 3) best, (2, 4) solved.
    Source->Report(
        {1, {{5, 3, 4, 12, false}, {4, 2, 4, 12, false}, {3, 5, 0, 12, false}, {2, 4, -2, 12, true}}, false, {}});
    // The marks appear once the wake is handled. +4 is the highest score and is named the best
    // move, and a zero score has no sign. −2 uses the minus sign U+2212, and "точно" comes from
    // its solved flag. The occupied D:4 gets no mark, and the status shows depth 12.
    QCoreApplication::processEvents();
    EXPECT_EQ(CellName(5, 3), QString::fromUtf8("D:6, пусто, можно ходить, +4, лучший ход"));
    EXPECT_EQ(CellName(3, 5), QString::fromUtf8("F:4, пусто, можно ходить, 0"));
    EXPECT_EQ(CellName(2, 4), QString::fromUtf8("E:3, пусто, можно ходить, \u22122, точно"));
    EXPECT_EQ(CellName(3, 3), QString::fromUtf8("D:4, белая фишка"));
    EXPECT_EQ(Status(), QString::fromUtf8("Анализ: глубина 12"));

    // A move: the old position's report is dropped, the new one is analysed.
    Click(5, 3);
    // The move made the window ask again and receive 2, so this report, still numbered 1, leaves
    // no marks and a blank status.
    Source->Report({1, {{5, 3, 4, 14, false}}, false, {}});
    QCoreApplication::processEvents();
    EXPECT_EQ(Window->BoardGrid().Analysis(), TAnalysisMarks{});
    EXPECT_EQ(Status(), QString());
    EXPECT_EQ(Source->Number, 2u);

    // Turning analysis off enables "Лучший ход" again and takes the scores out of the cells'
    // names.
    Window->Commands().N22->trigger();
    EXPECT_TRUE(Window->Commands().N23->isEnabled());
    EXPECT_EQ(CellName(5, 2), QString::fromUtf8("C:6, пусто, можно ходить"));
}

TEST_F(AnalysisWindow, AFailureUnchecksTheItemWithOneBox) {
    Window->Commands().N22->trigger();
    ASSERT_NE(Source, nullptr);
    TCallFailure failure;
    failure.Kind = TCallFailure::TKind::NoProcess;
    // A report that carries a NoProcess failure and no marks.
    Source->Report({1, {}, false, failure});
    QCoreApplication::processEvents();
    EXPECT_FALSE(Window->Commands().N22->isChecked());
    EXPECT_TRUE(Window->Commands().N23->isEnabled());
    ASSERT_EQ(Messages.size(), 1u);
    // Exactly one box must appear, and its text must begin with this phrase; rfind at position 0
    // is a prefix test.
    EXPECT_EQ(Messages[0].rfind("Анализ позиции выключен. ", 0), 0u) << Messages[0];
}

TEST_F(AnalysisWindow, AnotherAnalyserChosenWhileOnTakesOverAtOnce) {
    const QMenu* move = Window->menuBar()->findChild<QMenu*>("N17");
    const QList<QAction*> items = move->actions();
    const qsizetype best = items.indexOf(Window->Commands().N23);
    ASSERT_GE(best, 0);
    // The menu must hold an item after "Лучший ход" before that item is read.
    ASSERT_LT(best + 1, items.size());
    EXPECT_EQ(items[best + 1], Window->Commands().AnalyserChoice);
    EXPECT_EQ(items[best + 1]->text(), QString::fromUtf8("Анализатор…"));

    Window->Commands().N22->trigger();
    ASSERT_NE(Source, nullptr);
    Files.push_back(FAULTY_PATH);
    // The dialog's run is scripted: it is shown, browsed and saved, then events run for up to a
    // minute until its library queries are answered.
    RunDialog = [](QDialog& dialog) {
        auto& choice = dynamic_cast<TAnalyserSelect&>(dialog);
        choice.FormShow();
        choice.BrowseClick();
        choice.SaveClick();
        const QDeadlineTimer deadline(60000);
        while (choice.PendingQueries() > 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return choice.result();
    };
    Window->Commands().AnalyserChoice->trigger();
    EXPECT_EQ(Dialogs, 1);
    EXPECT_TRUE(Messages.empty());
    // The factory made a new source for the chosen path. Its count of 1 shows it was asked about
    // the shown position once, without the item being turned off.
    EXPECT_EQ(Source->LibraryPath(), FAULTY_PATH);
    EXPECT_EQ(Source->Number, 1u);  // the shown position, asked of the new analyser
    EXPECT_TRUE(Window->Commands().N22->isChecked());
}

TEST_F(AnalysisWindow, BestMoveMarksOneSquare) {
    // F12 asks for one best move; the analysis item stays unchecked.
    QTest::keyClick(Window.get(), Qt::Key_F12);
    ASSERT_NE(Source, nullptr);
    // Only the move reported at BestMoveDepth is marked, with +6. The other square keeps its plain
    // name, yet the status shows that other mark's depth of 10.
    Source->Report({1, {{4, 2, 6, TGameController::BestMoveDepth, false}, {5, 3, 4, 10, false}}, false, {}});
    QCoreApplication::processEvents();
    EXPECT_FALSE(Window->Commands().N22->isChecked());
    EXPECT_EQ(CellName(4, 2), QString::fromUtf8("C:5, пусто, можно ходить, +6, лучший ход"));
    EXPECT_EQ(CellName(5, 3), QString::fromUtf8("D:6, пусто, можно ходить"));
    EXPECT_EQ(Status(), QString::fromUtf8("Лучший ход: глубина 10"));
}

}  // namespace
