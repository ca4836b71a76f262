#include "ui/Reversi.h"

#include "game/BoardGeometry.h"
#include "game/CallInterruption.h"
#include "ui/AboutBox.h"
#include "ui/BoardArea.h"
#include "ui/BoardGrid.h"
#include "ui/HistoryPanel.h"
#include "ui/Palette.h"
#include "ui/PathNames.h"
#include "ui/PlayerSelect.h"
#include "ui/StatF.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int ClientWidth = 632, ClientHeight = 546;
// The outer widths the history panel toggle sets, less the 3-pixel frame on
// each side that the window manager owns here.
constexpr int WidthWithPanel = 638 - 6, WidthWithoutPanel = 490 - 6;
// The gap a player label keeps before the history panel or the window's edge.
constexpr int PlayerLabelMargin = 4;

QFont LabelFont(int pixels) {
    QFont font("Arial");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

TF::TF(std::string programFolder, std::string commandLineGame)
    : Assets(qApp->devicePixelRatio()), Actions(this, Assets) {
    setWindowTitle("Реверси");
    setWindowIcon(Assets.ProgramIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QFont font("MS Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    setFont(font);

    Actions.BuildMenu(*menuBar());
    Client = new TBoardArea(this, Assets);
    Client->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(Client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    TB = Actions.BuildToolBar(Client);
    Panel = new THistoryPanel(Client, {Actions.N18, Actions.N19, Actions.N20, Actions.N21});
    Panel->setGeometry(480, 0, 152, 532);
    SB = new QStatusBar(Client);
    SB->setObjectName("SB");
    SB->setAccessibleName("Строка состояния");
    SB->setSizeGripEnabled(false);
    SB->setGeometry(0, 532, ClientWidth, 14);
    SB->setAutoFillBackground(true);

    const std::pair<const char*, QPoint> labels[] = {
        {"L1", {73, 470}}, {"L2", {353, 470}}, {"L3", {190, 470}}, {"DLLName1", {16, 500}}, {"DLLName2", {16, 515}}};
    for (std::size_t i = 0; i < Labels.size(); ++i) {
        auto* label = new QLabel(Client);
        label->setObjectName(labels[i].first);
        label->setFont(LabelFont(15));
        label->move(labels[i].second);
        Labels[i] = label;
    }
    // 45 by 17 pixels around its text, as laid out for Arial; a wider
    // substitute font grows it about the same centre instead of clipping it.
    QLabel* const toMove = Labels[2];
    toMove->setText("Ходят:");
    toMove->setAlignment(Qt::AlignCenter);
    const QSize text = toMove->sizeHint();
    const QSize size(std::max(45, text.width()), std::max(17, text.height()));
    toMove->setFixedSize(size);
    toMove->move(toMove->pos() - QPoint((size.width() - 45) / 2, (size.height() - 17) / 2));
    CreateCoordinateLabels();
    Labels[2]->setAccessibleName("Ходят:");

    Grid = new TBoardGrid(Client);
    Grid->CellAt = [this](int row, int column) { return Controller->Position()[CellIndex(row, column)]; };
    Grid->IsLegal = [this](int row, int column) { return Controller->IsLegalForSideToMove(row, column); };
    // The keyboard plays a square as a click in its middle would: the same
    // checks, the same notices, held in the same way while a computer plays.
    Grid->OnPlay = [this](int row, int column) {
        const int x = SquareEdge(row) + SquarePitch / 2, y = SquareEdge(column) + SquarePitch / 2;
        Controller->RunCommand([this, x, y] { Controller->FormClick(x, y); });
    };
    // A live label for screen readers: each move, notice and result becomes
    // its name. One pixel, drawn in no colour: it is for the ear only.
    Announcement = new QLabel(Client);
    Announcement->setObjectName("Announcement");
    Announcement->setGeometry(0, ClientHeight - 1, 1, 1);
    QPalette silent = Announcement->palette();
    silent.setColor(QPalette::WindowText, Qt::transparent);
    Announcement->setPalette(silent);
    // Tab goes from the board to the move list and its buttons.
    QWidget::setTabOrder(Grid, Panel->List());
    QWidget* previous = Panel->List();
    for (int i = 0; i < 4; ++i) {
        QWidget::setTabOrder(previous, Panel->Button(i));
        previous = Panel->Button(i);
    }
    Grid->setFocus();

    Controller = std::make_unique<TGameController>(*this, std::move(programFolder));
    Controller->SetCommandLineGame(std::move(commandLineGame));
    // The window's game survives a kill or a power loss.
    Controller->KeepGameOnDisk();
    ConnectCommands();
    Client->OnClick = [this](int x, int y) {
        // The mouse took over: the keyboard's square goes, the board keeps the focus.
        Grid->HideFocusSquare();
        Grid->setFocus(Qt::MouseFocusReason);
        Controller->RunCommand([this, x, y] { Controller->FormClick(x, y); });
    };
    Client->OnMouseMove = [this](int x, int y) { Controller->FormMouseMove(x, y); };
    Client->OnRepaintAll = [this] {
        Client->ClearBackground();
        DrawBoard();
    };
    connect(Panel->List(), &THistoryList::LineChosen, this, [this](int line) {
        Controller->RunCommand([this, line] { static_cast<void>(Controller->LVClick(line)); });
    });

    // Centred on the screen at start.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TF::~TF() {
    // The players go first, while the window they were shown in still exists:
    // every plug-in hears EndGame and is unloaded.
    Destroying = true;
    Controller.reset();
}

GameOutcome TF::FormShow() { return Controller->StartUp(); }

QLabel* TF::Label(const char* name) const { return Client->findChild<QLabel*>(name); }

void TF::CreateCoordinateLabels() {
    for (int i = 0; i < 8; ++i) {
        const QString letter(QChar('A' + i)), digit(QChar('1' + i));
        const std::tuple<int, QString, QPoint> places[] = {{3 * i, letter, {35, 50 * i + 67}},
                                                           {3 * i + 1, digit, {50 * i + 70, 30}},
                                                           {3 * i + 2, letter, {455, 50 * i + 67}}};
        for (const auto& [number, text, place] : places) {
            auto* label = new QLabel(text, Client);
            label->setObjectName(QString("LB%1").arg(number));
            QFont font("Arial");
            font.setStyleHint(QFont::SansSerif);
            font.setPointSize(12);
            label->setFont(font);
            label->adjustSize();
            label->move(place);
        }
    }
}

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
    connect(Actions.N6, &QAction::triggered, this, [this] { N6Click(); });
    // The shortcuts work wherever the focus is in the window, also with the
    // history panel hidden: the actions belong to the window itself.
    for (QAction* action : {Actions.N4, Actions.N9, Actions.N15, Actions.N14, Actions.N2, Actions.N7, Actions.N12,
                            Actions.N11, Actions.N16, Actions.N8, Actions.N18, Actions.N19, Actions.N20,
                            Actions.N21, Actions.N6})
        addAction(action);
}

// --- Commands that belong to the window.

void TF::SetClientWidth(int width) {
    Client->setFixedSize(width, ClientHeight);
    SB->setGeometry(0, 532, width, 14);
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
        FitPlayerLabel(index);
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

// --- Drawing.

QColor TF::Resolve(std::uint32_t value) const { return ResolveColour(value, QApplication::palette()); }

void TF::DrawBoard() {
    const ::BoardBlock& block = Controller->BoardBlock();
    Client->DrawBoard(Controller->Position(), block.HintOverlay, block.SideToMove ? White : Black);
    NameSideToMove();
    Grid->Refresh();
}

void TF::NameSideToMove() {
    // The marker is a picture: the label beside it names the side for the ear.
    Labels[2]->setAccessibleName(Controller->BoardBlock().SideToMove ? "Ходят: белые" : "Ходят: чёрные");
}

void TF::DrawDisc(int row, int column) {
    Client->DrawDisc(row, column, Controller->Position()[CellIndex(row, column)]);
}

void TF::DrawSideToMoveMarker() {
    Client->DrawSideToMoveMarker(Controller->BoardBlock().SideToMove ? White : Black);
    NameSideToMove();
}
void TF::DrawEmptySquare(int row, int column) { Client->DrawEmptySquare(row, column); }
void TF::DrawHighlight(int row, int column) { Client->DrawHighlight(row, column); }

void TF::SetBoardCursor(BoardCursor cursor) {
    switch (cursor) {
    case BoardCursor::Arrow: Client->setCursor(Qt::ArrowCursor); break;
    case BoardCursor::HandPoint: Client->setCursor(Qt::PointingHandCursor); break;
    case BoardCursor::NoEntry: Client->setCursor(Qt::ForbiddenCursor); break;
    case BoardCursor::WhiteDisc: Client->setCursor(Assets.DiscCursor(White)); break;
    case BoardCursor::BlackDisc: Client->setCursor(Assets.DiscCursor(Black)); break;
    }
}

void TF::ApplyColours() {
    Applied = Controller->Settings();
    const QColor markup = Resolve(Applied.MarkupFontColour);
    const QColor freeSpace = Resolve(Applied.FreeSpaceColour);
    auto paintLabel = [&](QLabel* label) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, markup);
        palette.setColor(QPalette::Window, freeSpace);
        label->setPalette(palette);
    };
    for (QLabel* label : Labels)
        paintLabel(label);
    Panel->SetColours(Resolve(Applied.HistoryPanelColour), Resolve(Applied.HistoryFontColour));
    QPalette status = SB->palette();
    status.setColor(QPalette::Window, Resolve(Applied.StatusBarColour));
    SB->setPalette(status);
    QPalette toolbar = TB->palette();
    toolbar.setColor(QPalette::Window, freeSpace);
    TB->setPalette(toolbar);
    Client->SetColours({freeSpace, Resolve(Applied.BoardColour)});
    Grid->SetBoardColour(Resolve(Applied.BoardColour));
    for (int n = 0; n < 24; ++n) {
        QLabel* label = Label(QString("LB%1").arg(n).toLatin1().constData());
        if (!label)
            return;  // a window without its labels is not repainted either
        paintLabel(label);
    }
    Client->ClearBackground();
    DrawBoard();
    // The whole client area, not only the board: the background may have
    // changed everywhere.
    Client->update();
}

void TF::ShowScore(const std::string& whiteText, const std::string& blackText) {
    Labels[0]->setText(QString::fromStdString(whiteText));
    Labels[1]->setText(QString::fromStdString(blackText));
    for (QLabel* label : {Labels[0], Labels[1]}) {
        label->adjustSize();
        if (label->isVisible())
            label->repaint();
    }
}

void TF::ShowPlayerLabel(CellValue colour, const std::string& text) {
    const int index = colour == White ? 0 : 1;
    PlayerTexts[index] = QString::fromStdString(text);
    const ::BoardBlock& block = Controller->BoardBlock();
    const bool human = (index == 0 ? block.Player1IsHuman : block.Player2IsHuman) != 0;
    // The label shows the file name only; the whole path is a hover away.
    Labels[3 + index]->setToolTip(human ? QString() : PathText(Controller->Settings().LibraryPath[index]));
    FitPlayerLabel(index);
}

void TF::FitPlayerLabel(int index) {
    QLabel* label = Labels[3 + index];
    const QString& text = PlayerTexts[index];
    // The label ends before the history panel (or the window's edge); a long
    // file name loses its middle, so that its start and its suffix show.
    const int right = Panel->isVisibleTo(this) ? Panel->x() : Client->width();
    const int room = right - label->x() - PlayerLabelMargin;
    const QFontMetrics metrics(label->font());
    QString shown = text;
    if (metrics.horizontalAdvance(text) > room) {
        static const QString marker = QString::fromUtf8("Библиотека: ");
        const qsizetype at = text.indexOf(marker);
        const qsizetype nameStart = at < 0 ? 0 : at + marker.size();
        const QString prefix = text.left(nameStart);
        shown = prefix + metrics.elidedText(text.mid(nameStart), Qt::ElideMiddle,
                                            std::max(0, room - metrics.horizontalAdvance(prefix)));
    }
    label->setText(shown);
    label->adjustSize();
}

void TF::HistoryChanged() {
    const std::vector<std::string>& lines = Controller->HistoryLines();
    Panel->ShowHistory(lines, Controller->HighlightedLine());
    // The cells first, then the move: a move that was added has its line
    // said ("1. Белые ... D:6"). Going back and forth in the list says
    // nothing; the list itself is read then.
    Grid->Refresh();
    const int count = int(lines.size());
    if (count > AnnouncedLines && count >= 3)
        Announce(QString::fromStdString(lines[std::size_t(count) - 2]).simplified());
    AnnouncedLines = count;
}

QString TF::Announced() const { return Announcement->text(); }

void TF::Announce(const QString& text) {
    Announcement->setText(text);
    Announcement->setAccessibleName(text);
    // Qt 6.4 has no announcement event: screen readers hear the live
    // label's new name.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(Announcement, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// --- Messages, dialogs and the event loop.

MessageAnswer TF::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons) {
    // The game's notices and errors (an illegal square, a pass, the result)
    // are said too, also where the box itself is not read; a question is
    // read with its buttons.
    if (icon != MessageIcon::Question)
        Announce(QString::fromStdString(text));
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
