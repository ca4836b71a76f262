// The game's review in the window: the command in the "Игра" menu, the
// progress in the status bar, the marks beside the move lines (drawn, in
// the tooltips and in what a screen reader hears) and the summary.

#include "game/Rules.h"
#include "ui/HistoryPanel.h"
#include "ui/ReviewStatus.h"
#include "ui/tests/MainWindowFixture.h"

#include <QAccessible>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

#include <thread>

namespace {

// An analyser that scores every legal move of the position asked: the
// played one (given by the test) loses what the test says, the rest score 0.
class TScoringSource final : public TAnalysisSource {
public:
    // Wake is the callback the game passes to the factory; Report calls it from a thread of its
    // own, so the window learns of a report the same way it would from a real analyser.
    TScoringSource(std::string library, std::function<void()> wake)
        : Library(std::move(library)), Wake(std::move(wake)) {}
    // Each request gets the next Number, starting at 1, and Given is reset to a state with no
    // scores that carries only that number. Report then answers whichever request came last.
    std::uint64_t Analyse(const Board& position, CellValue side) override {
        Cells = position;
        Side = side;
        Given = {};
        Given.Position = ++Number;
        return Number;
    }
    // Nothing runs in the background, so there is nothing to stop; the test decides when each
    // answer arrives.
    void Stop() override {}
    TAnalysisState State() const override { return Given; }
    const std::string& LibraryPath() const override { return Library; }

    // A report on the last position, deep enough, with the move at (row,
    // column) scoring -loss; woken from a thread of its own.
    void Report(int row, int column, int loss) {
        // The state carries the number of the last request, so it answers that request and not an
        // earlier one.
        TAnalysisState state{Number, {}, false, {}};
        for (int cell = 0; cell < 64; ++cell)
            if (IsLegalMove(Cells, Side, cell / 8, cell % 8)) {
                // Only the played square scores -loss; every other legal move scores 0. With loss
                // 7, the best score is 0 and the played move is 7 worse.
                const bool played = cell / 8 == row && cell % 8 == column;
                state.Scores.push_back({cell / 8, cell % 8, played ? -loss : 0, 20, false});
            }
        // Best first. The stable sort keeps equal scores in cell order, so with loss 0 the played
        // move stays among the zeros, and with loss 14 it sinks to the end.
        std::stable_sort(state.Scores.begin(), state.Scores.end(),
                         [](const TMoveScore& a, const TMoveScore& b) { return a.Score > b.Score; });
        // Given is set before the wake, so the woken code reads the finished report. The join
        // makes Report return only after Wake has run; the caller's processEvents then handles
        // what Wake posted.
        Given = state;
        std::thread([this] { Wake(); }).join();
    }

    std::string Library;
    std::function<void()> Wake;
    std::uint64_t Number = 0;
    Board Cells{};
    CellValue Side = White;
    TAnalysisState Given;
};

class ReviewWindow : public MainWindow {
protected:
    void SetUp() override {
        MainWindow::SetUp();
        // A file with the platform's library suffix is written into the folder. The failure box in
        // the cancel test names this library.
        std::ofstream(Folder + "Ironwood2" + SharedLibrarySuffix) << "x";
        WriteSettings(true, {}, true, {});
        ASSERT_EQ(Open(), GameOutcome::Ready);
        // The window is made active so that the Ctrl+R key click reaches its shortcut.
        QApplication::setActiveWindow(Window.get());
        // The factory is replaced after Open. Source is a raw pointer to a source the game owns,
        // and it stays null until a review asks for an analyser.
        Game().SetAnalysisFactory([this](const std::string& library, std::function<void()> wake) {
            auto source = std::make_unique<TScoringSource>(library, std::move(wake));
            Source = source.get();
            return source;
        });
    }
    // Returns the name a screen reader is given for that row of the history list.
    QString Spoken(int line) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Window->HistoryPanel().List());
        return list->child(line)->text(QAccessible::Name);
    }
    QListWidgetItem* Line(int line) { return Window->HistoryPanel().List()->item(line); }

    TScoringSource* Source = nullptr;
};

TEST_F(ReviewWindow, TheCommandMarksTheMovesAndSumsUpEachPlayer) {
    const TCommands& commands = Window->Commands();
    const QMenu* game = Window->menuBar()->findChild<QMenu*>("N1");
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->actions().contains(commands.ReviewGame));
    EXPECT_TRUE(game->actions().contains(commands.ReviewCancel));
    EXPECT_FALSE(commands.ReviewCancel->isEnabled());
    for (const QAction* other : Window->actions()) {
        if (other != commands.ReviewGame) {
            EXPECT_NE(other->shortcut(), commands.ReviewGame->shortcut()) << other->objectName().toStdString();
        }
    }
    EXPECT_FALSE(commands.ReviewGame->statusTip().isEmpty());

    std::string error;
    // Four moves load, so the list holds six lines: the start, the four moves and the current
    // move.
    ASSERT_EQ(Game().LoadTranscript("f5d6c3d3", error), LoadOutcome::Loaded) << error;
    QTest::keyClick(Window.get(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_NE(Source, nullptr);
    const QProgressBar* progress = Window->findChild<QProgressBar*>("ReviewProgress");
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisibleTo(Window.get()));
    EXPECT_EQ(progress->maximum(), 4);
    EXPECT_TRUE(commands.ReviewCancel->isEnabled());

    // The four moves, losing 0, 7, 2 and 14 discs.
    const std::vector<TReviewPosition> positions = Game().Review()->Positions();
    ASSERT_EQ(positions.size(), 4u);
    // Moves 1 and 3 are White's and 2 and 4 are Black's. Losses 7 and 14 give Mistake and Blunder
    // marks, while 2 gives none. White averages (0+2)/2 = 1,0 with its worst move 3, and Black
    // averages (7+14)/2 = 10,5.
    const int losses[] = {0, 7, 2, 14};
    for (int i = 0; i < 4; ++i) {
        Source->Report(positions[i].Row, positions[i].Column, losses[i]);
        // Lets the window handle the wake and ask for the next position before the next report.
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(progress->isVisibleTo(Window.get()));
    EXPECT_FALSE(commands.ReviewCancel->isEnabled());

    // The lines keep their text; the marks are data beside it.
    const QString line2 = QString::fromStdString(Game().HistoryLines()[2]);
    EXPECT_EQ(Line(2)->text(), line2);
    // The text is exactly the game's own line, so nothing was appended to it for the mark.
    EXPECT_EQ(line2.size(), 16);
    EXPECT_FALSE(Line(1)->data(THistoryPanel::MarkRole).isValid());
    EXPECT_EQ(Line(2)->data(THistoryPanel::MarkRole).toInt(), int(TMoveMark::Mistake));
    EXPECT_FALSE(Line(3)->data(THistoryPanel::MarkRole).isValid());
    EXPECT_EQ(Line(4)->data(THistoryPanel::MarkRole).toInt(), int(TMoveMark::Blunder));
    EXPECT_EQ(Line(1)->toolTip(), QString::fromUtf8("Лучший ход (0)"));
    EXPECT_TRUE(Line(2)->toolTip().startsWith(QString::fromUtf8("Лучше: "))) << Line(2)->toolTip().toStdString();
    EXPECT_TRUE(Line(2)->toolTip().endsWith(QString::fromUtf8("(0), сыграно: \u22127")));
    EXPECT_EQ(Spoken(1), Line(1)->text() + QString::fromUtf8(", лучший ход"));
    EXPECT_TRUE(Spoken(2).startsWith(line2 + QString::fromUtf8(", ошибка: \u22127, лучше "))) << Spoken(2).toStdString();
    EXPECT_TRUE(Spoken(4).startsWith(Line(4)->text() + QString::fromUtf8(", грубая ошибка: \u221214, лучше ")));
    EXPECT_EQ(Spoken(0), QString::fromUtf8("Начало игры"));

    const QLabel* summary = Window->HistoryPanel().Summary();
    EXPECT_TRUE(summary->isVisibleTo(Window.get()));
    EXPECT_EQ(summary->text(), QString::fromUtf8("Разбор партии:\n"
                                                 "Белые: средняя потеря 1,0; ошибок 0, грубых 0; худший ход 3 (\u22122)\n"
                                                 "Чёрные: средняя потеря 10,5; ошибок 1, грубых 1; худший ход 4 (\u221214)"));
    EXPECT_LE(summary->geometry().bottom(), Window->HistoryPanel().Button(0)->geometry().top());

    // A new move: the review was of another game.
    int square = 0;
    // Finds the first square the side to move may play.
    while (square < 64 && !Game().IsLegalForSideToMove(square / 8, square % 8))
        ++square;
    Click(square / 8, square % 8);
    // Seven lines: the start, five moves and the current move.
    ASSERT_EQ(Game().HistoryLines().size(), 7u);
    EXPECT_FALSE(summary->isVisibleTo(Window.get()));
    EXPECT_FALSE(Line(2)->data(THistoryPanel::MarkRole).isValid());
    EXPECT_FALSE(Line(2)->data(Qt::AccessibleTextRole).isValid());
    EXPECT_TRUE(Line(2)->toolTip().isEmpty());
}

TEST_F(ReviewWindow, CancelLeavesTheMarksFoundAndAFailureABox) {
    std::string error;
    ASSERT_EQ(Game().LoadTranscript("f5d6c3d3", error), LoadOutcome::Loaded) << error;
    Window->Commands().ReviewGame->trigger();
    ASSERT_NE(Source, nullptr);
    const TReviewPosition first = Game().Review()->Positions()[0];
    // A loss of 20 marks the first move a blunder, and that mark outlives the cancel.
    Source->Report(first.Row, first.Column, 20);
    QCoreApplication::processEvents();
    Window->Commands().ReviewCancel->trigger();
    EXPECT_EQ(Line(1)->data(THistoryPanel::MarkRole).toInt(), int(TMoveMark::Blunder));
    EXPECT_TRUE(Window->HistoryPanel().Summary()->text().startsWith(
        QString::fromUtf8("Разбор прерван, разобрано ходов: 1 из 4:")));
    EXPECT_FALSE(Window->findChild<QProgressBar*>("ReviewProgress")->isVisibleTo(Window.get()));

    Window->Commands().ReviewGame->trigger();
    TCallFailure failure;
    failure.Kind = TCallFailure::TKind::NoProcess;
    // The second run's request number paired with a NoProcess failure, so the failure answers the
    // current request.
    Source->Given = {Source->Number, {}, false, failure};
    // Woken from another thread, just as Report wakes it.
    std::thread([this] { Source->Wake(); }).join();
    QCoreApplication::processEvents();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].rfind("Разбор партии прерван. Библиотека Ironwood2", 0), 0u) << Messages[0];
    // The mark left by the cancelled run is gone once the failed run ends.
    EXPECT_FALSE(Line(1)->data(THistoryPanel::MarkRole).isValid());
    EXPECT_FALSE(Window->HistoryPanel().Summary()->isVisibleTo(Window.get()));
    // Neither the failure nor the box changes the history.
    EXPECT_EQ(Game().HistoryLines().size(), 6u);
}

}  // namespace
