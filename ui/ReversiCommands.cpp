// The main window's commands: the menus' and buttons' actions, the board's
// keyboard play, the dialogs, and the waiting for the game (plug-in calls,
// the move pause) inside the window's event loop.

#include "game/BoardGeometry.h"
#include "game/CallInterruption.h"
#include "ui/AboutBox.h"
#include "ui/AnalyserSelect.h"
#include "ui/BoardArea.h"
#include "ui/BoardGrid.h"
#include "ui/BoardLabels.h"
#include "ui/HistoryPanel.h"
#include "ui/LiveStatus.h"
#include "ui/PlayerSelect.h"
#include "ui/ReviewStatus.h"
#include "ui/Reversi.h"
#include "ui/ScoreGraph.h"
#include "ui/StatF.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>

#include <algorithm>

namespace {

// The outer widths the history panel toggle sets, less the 3-pixel frame on
// each side that the window manager owns here.
constexpr int WidthWithPanel = 638 - 6, WidthWithoutPanel = 490 - 6;

}  // namespace

void TF::ConnectCommands() {
    TGameController& game = *Controller;
    // Commands that change the game or its players go through RunCommand:
    // while a plug-in thinks or the move pause runs they are held. The others
    // act at once, also then.
    auto changing = [this, &game](QAction* action, std::function<void()> command) {
        connect(action, &QAction::triggered, this, [&game, command] { game.RunCommand(command); });
    };
    // "Новая игра" during a plug-in's call asks at once: the call may never end.
    connect(Actions.N4, &QAction::triggered, this, [this, &game] {
        if (!NewGameDuringCall(game, *this))
            game.RunCommand([&game] { game.N4Click(); });
    });
    changing(Actions.N15, [&game] { game.N15Click(); });
    changing(Actions.N8, [this] { N8Click(); });
    changing(Actions.N18, [&game] { game.SB1Click(); });
    changing(Actions.N19, [&game] { game.SB2Click(); });
    changing(Actions.N20, [&game] { game.SB3Click(); });
    changing(Actions.N21, [&game] { game.SB4Click(); });
    connect(Actions.N9, &QAction::triggered, this, [this] { N9Click(); });
    connect(Actions.N14, &QAction::triggered, this, [&game] { game.N14Click(); });
    connect(Actions.N2, &QAction::triggered, this, [this] { close(); });
    connect(Actions.N7, &QAction::triggered, this, [&game] { game.HintsToggled(); });
    connect(Actions.N12, &QAction::triggered, this, [&game] { game.VisualisationToggled(); });
    connect(Actions.N16, &QAction::triggered, this, [this] { N16Click(); });
    connect(Actions.ScoreGraph, &QAction::triggered, this, [this] { ScoreGraphClick(); });
    connect(Actions.N6, &QAction::triggered, this, [this] { N6Click(); });
    // Analysis acts at once, also while a computer thinks: it runs beside the game.
    connect(Actions.N22, &QAction::triggered, this, [this, &game](bool checked) {
        Actions.N23->setEnabled(!checked);  // the best squares stand out already
        game.SetAnalysisOn(checked);
    });
    connect(Actions.N23, &QAction::triggered, this, [&game] { game.BestMoveClick(); });
    connect(Actions.AnalyserChoice, &QAction::triggered, this, [this] {
        TAnalyserSelect dialog(this, *Controller, Messenger);
        Messenger.Exec(dialog);
    });
    // The review runs beside the game and changes nothing of it: at once too.
    connect(Actions.ReviewGame, &QAction::triggered, this, [&game] { game.ReviewGameClick(); });
    connect(Actions.ReviewCancel, &QAction::triggered, this, [&game] { game.CancelReview(); });
    // The shortcuts work wherever the focus is in the window, also with the
    // history panel hidden: the actions belong to the window itself.
    for (QAction* action : {Actions.N4, Actions.N9, Actions.N15, Actions.N14, Actions.N2, Actions.N7, Actions.N12,
                            Actions.N11, Actions.N16, Actions.N8, Actions.N18, Actions.N19, Actions.N20,
                            Actions.N21, Actions.N22, Actions.N23, Actions.AnalyserChoice, Actions.N6,
                            Actions.ReviewGame, Actions.ReviewCancel})
        addAction(action);
    addAction(Actions.ScoreGraph);
    ConnectClipboardGame();
}

void TF::ConnectClipboardGame() {
    TGameController& game = *Controller;
    // The clipboard is read as the command is given, also when the game
    // holds it until a plug-in's call is over.
    connect(Actions.PasteGame, &QAction::triggered, this, [&game] {
        const std::string text = QGuiApplication::clipboard()->text().toStdString();
        game.RunCommand([&game, text] { game.PasteGameClick(text); });
    });
    connect(Actions.CopyGame, &QAction::triggered, this, [&game] {
        if (const std::optional<std::string> text = game.CopyGameClick())
            QGuiApplication::clipboard()->setText(QString::fromStdString(*text));
    });
    addActions({Actions.CopyGame, Actions.PasteGame});
}

void TF::PlaySquare(int row, int column) {
    const int x = SquareEdge(row) + SquarePitch / 2, y = SquareEdge(column) + SquarePitch / 2;
    Controller->RunCommand([this, x, y, row, column] {
        // The person to move on a square that is no move, in a running game:
        // the game refuses it, in a box while the notices are on and without
        // a word while they are off. The keyboard's user is told anyway,
        // every time, and the box stays off as the setting asks. A question
        // (an older position shown) has a box of its own.
        const TPlayer* mover = Controller->SideToMovePlayer();
        const bool noMove = !Controller->IsTurnLoopRunning() && !Controller->BoardBlock().GameStopped && mover &&
                            mover->IsHuman && !Controller->IsLegalForSideToMove(row, column);
        const int boxes = BoxesShown;
        Controller->FormClick(x, y);
        if (noMove && BoxesShown == boxes)
            Status->SayAgain("Так ходить нельзя");
    });
}

// --- Commands that belong to the window.

void TF::SetClientWidth(int width) {
    const int graph = Actions.ScoreGraph->isChecked() ? TScoreGraph::GraphHeight : 0;
    Client->setFixedSize(width, ClientHeight + graph);
    Graph->setGeometry(0, 532, width, graph);
    SB->setGeometry(0, 532 + graph, width, 14);
    Status->move(0, ClientHeight + graph - 1);
}

void TF::N16Click() {
    if (Actions.N16->isChecked()) {
        SetClientWidth(WidthWithPanel);
        Panel->show();
    } else {
        Panel->hide();
        SetClientWidth(WidthWithoutPanel);
    }
    for (int index = 0; index < 2; ++index)
        Labels->FitPlayer(index, PlayerLabelsRight());
}

void TF::ScoreGraphClick() {
    const bool on = Actions.ScoreGraph->isChecked();
    if (!on && Graph->hasFocus())
        Grid->setFocus();  // the focus is not left on a hidden widget
    SetClientWidth(Client->width());
    Graph->setVisible(on);
    // The taller window is kept on the screen: on a low one its bottom
    // would fall below the edge.
    layout()->activate();
    if (const QScreen* screen = this->screen(); on && screen) {
        const QRect room = screen->availableGeometry();
        if (const int over = frameGeometry().bottom() - room.bottom(); over > 0)
            move(x(), std::max(room.top(), y() - over));
    }
}

void TF::N8Click() {
    TSF dialog(this, *Controller, Messenger, *this);
    if (Messenger.Exec(dialog) != QDialog::Accepted || Controller->PlayersChanged() != GameOutcome::Ready)
        return;
    Controller->ResumePlay();
}

void TF::N9Click() {
    TSTF dialog(this, *Controller, Messenger, Assets);
    Messenger.Exec(dialog);
}

void TF::N6Click() {
    TAB dialog(this, Messenger, Assets);
    Messenger.Exec(dialog);
}

// --- Messages, dialogs and the event loop.

MessageAnswer TF::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons) {
    // The game's notices and errors (an illegal square, a pass, the result)
    // are said too, also where the box itself is not read; a question is
    // read with its buttons.
    ++BoxesShown;
    if (icon != MessageIcon::Question)
        Status->Say(QString::fromStdString(text));
    return Messenger.Ask(this, text, caption, icon, buttons);
}

std::optional<std::string> TF::AskGameFile(bool save) {
    std::string& last = save ? LastSavePath : LastOpenPath;
    const TFileQuestion question{save ? "Введите имя файла для сохранения игры" : "Выберите игру для открытия",
                                 "Сохранённая игра Реверси (*.rvr)", "rvr", last, save};
    std::optional<std::string> path = Messenger.ChooseFile(this, question);
    if (path)
        last = *path;
    return path;
}

void TF::ShowBusyCursor() {
    Panel->List()->setCursor(Qt::ForbiddenCursor);
    Client->setCursor(Qt::WaitCursor);
}

void TF::HideBusyCursor() {
    Panel->List()->setCursor(Qt::ArrowCursor);
    Client->setCursor(Qt::ArrowCursor);
}

void TF::PumpMessages() { QCoreApplication::processEvents(); }

void TF::WaitForCall(TPlayerCall& call) {
    if (Destroying) {
        call.Wait();
        return;
    }
    // The player thread wakes the event loop when the call ends; until then
    // the window goes on painting and answering like any idle window.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    call.WhenDone([dispatcher] { dispatcher->wakeUp(); });
    while (!call.IsDone())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TF::Pause(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds, Qt::PreciseTimer);
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    // A closed window waits no longer; its game shows nothing more.
    while (!Terminating && !deadline.hasExpired()) {
        // Rearmed for what is left: a timer that fires a little early must
        // not leave the loop waiting for some other event.
        wake.start(int((deadline.remainingTimeNSecs() + 999999) / 1000000));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void TF::ScheduleHeldCommands() {
    QMetaObject::invokeMethod(
        this, [this] { Controller->RunHeldCommands(); }, Qt::QueuedConnection);
}

bool TF::RunPlayerDialog() {
    TSF dialog(this, *Controller, Messenger, *this);
    return Messenger.Exec(dialog) == QDialog::Accepted;
}

// --- Analysis.

void TF::PostAnalysisWake() {
    // On the analyser's thread: one queued call at a time reads its state.
    if (AnalysisWakePosted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            AnalysisWakePosted = false;
            if (Controller)
                Controller->AnalysisWake();
        },
        Qt::QueuedConnection);
}

void TF::ShowAnalysis(const TAnalysisMarks& marks) {
    Grid->ShowAnalysis(marks);
    const std::string depth = DepthText(marks);
    AnalysisStatus->setText(depth.empty() ? QString()
                                          : QString::fromStdString((marks.BestOnly ? "Лучший ход: " : "Анализ: ") + depth));
}

void TF::ScoresChanged() { Graph->ShowScores(Controller->PositionScores()); }

void TF::SetAnalysisChecked(bool checked) {
    Actions.N22->setChecked(checked);
    Actions.N23->setEnabled(!checked);
}

void TF::ReviewChanged() {
    const TGameReview* review = Controller->Review();
    ReviewBar->Show(review);
    Panel->ShowReview(review);
    Actions.ReviewCancel->setEnabled(Controller->IsReviewing());
    // Its end is told, with the summary, once: the list's marks are read
    // line by line.
    if (Controller->IsReviewing()) {
        ReviewEndToSay = true;
    } else if (ReviewEndToSay) {
        ReviewEndToSay = false;
        const std::string summary = review ? ReviewSummaryText(*review) : std::string();
        if (!summary.empty())
            Status->Say(QString::fromStdString(summary).replace('\n', ' '));
    }
}

void TF::RequestTerminate() {
    Terminating = true;
    // Ends the event loop once control is back there; before it runs, the
    // caller of FormShow sees Ending instead.
    QCoreApplication::exit(0);
}

void TF::closeEvent(QCloseEvent* event) {
    if (!Controller->FormCloseQuery()) {
        event->ignore();
        return;
    }
    // A turn loop still running below this close stops before its next move;
    // a plug-in in a call is ended rather than waited for.
    Terminating = true;
    EndCallsForClose(*Controller);
    event->accept();
}

bool TF::event(QEvent* event) {
    // The status bar is a child of the client area, so the long hints of the
    // menu items and buttons are routed to it here.
    if (event->type() == QEvent::StatusTip) {
        SB->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

// --- Toggles.

bool TF::IsToggleChecked(ViewToggle toggle) const { return Actions.Toggle(toggle)->isChecked(); }
void TF::SetHintsChecked(bool checked) { Actions.N7->setChecked(checked); }
void TF::RunToggleCommand(ViewToggle toggle) { Actions.Toggle(toggle)->trigger(); }
