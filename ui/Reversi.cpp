#include "ui/Reversi.h"

#include "game/BoardGeometry.h"
#include "ui/BoardArea.h"
#include "ui/BoardGrid.h"
#include "ui/BoardLabels.h"
#include "ui/HistoryPanel.h"
#include "ui/LiveStatus.h"
#include "ui/Palette.h"
#include "ui/PathNames.h"
#include "ui/ScoreGraph.h"
#include "ui/ReviewStatus.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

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
    Graph = new TScoreGraph(Client);
    Graph->hide();
    SB = new QStatusBar(Client);
    SB->setObjectName("SB");
    SB->setAccessibleName("Строка состояния");
    SB->setSizeGripEnabled(false);
    SB->setGeometry(0, 532, ClientWidth, 14);
    SB->setAutoFillBackground(true);
    AnalysisStatus = new QLabel(SB);
    AnalysisStatus->setObjectName("AnalysisStatus");
    // Room for the longest text from the start: the bar lays its widgets out
    // later than a report may come.
    AnalysisStatus->setMinimumWidth(AnalysisStatus->fontMetrics().horizontalAdvance("Лучший ход: глубина 60") + 8);
    SB->addPermanentWidget(AnalysisStatus);
    ReviewBar = new TReviewStatus(SB, Actions.ReviewCancel, [this] {
        if (Controller)
            Controller->ReviewWake();
    });
    SB->addPermanentWidget(ReviewBar);

    Labels = std::make_unique<TBoardLabels>(*Client);

    Grid = new TBoardGrid(Client);
    Grid->CellAt = [this](int row, int column) { return Controller->Position()[CellIndex(row, column)]; };
    Grid->IsLegal = [this](int row, int column) { return Controller->IsLegalForSideToMove(row, column); };
    // The keyboard plays a square as a click in its middle would: the same
    // checks, the same notices, held in the same way while a computer plays.
    Grid->OnPlay = [this](int row, int column) { PlaySquare(row, column); };
    // What screen readers are told away from the focus; until something
    // is told it names the side to move.
    Status = new TLiveStatus(Client, Labels->SideToMoveName());
    Status->move(0, ClientHeight - 1);
    // Tab goes from the board to the move list and its buttons.
    QWidget::setTabOrder(Grid, Panel->List());
    QWidget* previous = Panel->List();
    for (int i = 0; i < 4; ++i) {
        QWidget::setTabOrder(previous, Panel->Button(i));
        previous = Panel->Button(i);
    }
    QWidget::setTabOrder(previous, Graph);
    Grid->setFocus();

    Controller = std::make_unique<TGameController>(*this, std::move(programFolder));
    Controller->SetCommandLineGame(std::move(commandLineGame));
    Controller->SetAnalysisFactory([](const std::string& library, std::function<void()> wake) {
        return std::make_unique<TAnalyser>(library, std::move(wake));
    });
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
    // A position picked on the graph is the move list's line of the same
    // number: the start, or the position after that move.
    connect(Graph, &TScoreGraph::PositionChosen, this, [this](int position) {
        Controller->RunCommand([this, position] { static_cast<void>(Controller->LVClick(position)); });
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

// --- Drawing.

QColor TF::Resolve(std::uint32_t value) const { return ResolveColour(value, QApplication::palette()); }

void TF::DrawBoard() {
    const ::BoardBlock& block = Controller->BoardBlock();
    Client->DrawBoard(Controller->Position(), block.HintOverlay, block.SideToMove ? White : Black);
    NameSideToMove();
    Grid->Refresh();
}

QString TF::SideToMoveText() const {
    return Controller->BoardBlock().SideToMove ? "Ходят: белые" : "Ходят: чёрные";
}

void TF::NameSideToMove() {
    const QString text = SideToMoveText();
    Labels->NameSideToMove(text);
    if (NewGameToSay) {
        NewGameToSay = false;
        Status->Say(text);
    } else if (Status->Said() == 0 && Status->Text() != text) {
        // Until something is told, the live status names the side to move
        // too: quietly, for a reader that looks there.
        Status->setAccessibleName(text);
    }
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
    Labels->SetColours(markup, freeSpace);
    Panel->SetColours(Resolve(Applied.HistoryPanelColour), Resolve(Applied.HistoryFontColour));
    Graph->SetColours(Resolve(Applied.HistoryPanelColour), Resolve(Applied.HistoryFontColour));
    QPalette status = SB->palette();
    status.setColor(QPalette::Window, Resolve(Applied.StatusBarColour));
    SB->setPalette(status);
    QPalette toolbar = TB->palette();
    toolbar.setColor(QPalette::Window, freeSpace);
    TB->setPalette(toolbar);
    Client->SetColours({freeSpace, Resolve(Applied.BoardColour)});
    Grid->SetBoardColour(Resolve(Applied.BoardColour));
    Client->ClearBackground();
    DrawBoard();
    // The whole client area, not only the board: the background may have
    // changed everywhere.
    Client->update();
}

void TF::ShowScore(const std::string& whiteText, const std::string& blackText) {
    Labels->ShowScore(QString::fromStdString(whiteText), QString::fromStdString(blackText));
}

void TF::ShowPlayerLabel(CellValue colour, const std::string& text) {
    const int index = colour == White ? 0 : 1;
    const ::BoardBlock& block = Controller->BoardBlock();
    const bool human = (index == 0 ? block.Player1IsHuman : block.Player2IsHuman) != 0;
    // The label shows the file name only; the whole path is a hover away.
    Labels->ShowPlayer(index, QString::fromStdString(text),
                       human ? QString() : PathText(Controller->Settings().LibraryPath[index]), PlayerLabelsRight());
}

int TF::PlayerLabelsRight() const { return Panel->isVisibleTo(this) ? Panel->x() : Client->width(); }

void TF::HistoryChanged() {
    const std::vector<std::string>& lines = Controller->HistoryLines();
    Panel->ShowHistory(lines, Controller->HighlightedLine());
    Graph->ShowPositions(Controller->PositionCount(), Controller->HistoryIndex());
    Panel->ShowReview(Controller->Review());
    // The cells first, then the move: a move that was added has its line
    // said ("1. Белые ... D:6"). Going back and forth in the list says
    // nothing; the list itself is read then. A new game says who moves,
    // once its board is drawn.
    Grid->Refresh();
    const int count = int(lines.size());
    if (count > AnnouncedLines && count >= 3)
        Status->Say(QString::fromStdString(lines[std::size_t(count) - 2]).simplified());
    if (count < 3 && AnnouncedLines >= 3)
        NewGameToSay = true;
    AnnouncedLines = count;
}

QString TF::Announced() const { return Status->Text(); }

int TF::Announcements() const { return Status->Said(); }
