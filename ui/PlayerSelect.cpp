/*
 * Builds the players dialog and keeps its controls in step. The constructor assembles two tab
 * pages: a general page with six colour swatches, the move delay and the save-state checkbox, and
 * a players page with one group per side. OnFormShow first puts defaults in the controls, then
 * loads the window's colours and the freshly read settings, turns any computer side whose library
 * file is missing into a human side, and asks the remaining libraries to describe themselves.
 * Swatches receive their mouse, key and paint events through eventFilter, which recognises them by
 * their "Tag" property. Hovering over a swatch paints its frame in HoverColour, and each move to
 * another swatch or over the group box clears that frame.
 */
#include "ui/PlayerSelect.h"

#include "game/GameController.h"
#include "platform/ProgramFolder.h"
#include "ui/ColourTarget.h"
#include "ui/LibraryQueries.h"
#include "ui/Messenger.h"
#include "ui/Palette.h"
#include "ui/PathNames.h"
#include "ui/PlayerList.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <chrono>

namespace {

// Matches the "400" the delay field starts with and is reset to; ESChange and CLBClick put it back
// after invalid input or on clearing.
constexpr int DefaultDelay = 400;
constexpr std::uint32_t FrameAtRest = 0x00000000;  // black

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// Found and Queries are children of the dialog, and Found is the one model shared by both sides'
// lists. Random is seeded from the clock, so the hover colour sequence differs from run to run.
TSF::TSF(QWidget* parent, TGameController& game, TMessenger& messenger, TColourTarget& window)
    : TFormDialog(parent, ShowTiming::OnScreen), Game(game), Messenger(messenger), Window(window),
      Queries(new TLibraryQueries(this)), Found(new TPlayerListModel(this)),
      Random(static_cast<std::uint_fast32_t>(std::chrono::system_clock::now().time_since_epoch().count())) {
    setWindowTitle(Text("Выбор игроков"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    Pages = new QTabWidget(this);
    Pages->addTab(BuildGeneralPage(), Text("Общие настройки"));
    Pages->addTab(BuildPlayersPage(), Text("Настройки игроков"));

    auto* save = new QPushButton(Text("Сохранить"), this);
    save->setObjectName("SB");
    save->setDefault(true);
    save->setToolTip(Text("Нажмите эту кнопку, чтобы сохранить настройки и закрыть это окно"));
    connect(save, &QPushButton::clicked, this, &TSF::SBClick);
    auto* clear = new QPushButton(Text("Очистить"), this);
    clear->setObjectName("CLB");
    // With autoDefault off, focusing "Очистить" or "Отмена" does not make it the default button,
    // so Enter still saves.
    clear->setAutoDefault(false);
    clear->setToolTip(Text("Нажмите на эту кнопку, чтобы вернуться к настройкам по-умолчанию"));
    connect(clear, &QPushButton::clicked, this, &TSF::CLBClick);
    auto* cancel = new QPushButton(Text("Отмена"), this);
    cancel->setObjectName("CB");
    cancel->setAutoDefault(false);
    cancel->setToolTip(Text("Нажмите эту кнопку, чтобы отменить настройки и закрыть это окно"));
    // QDialog::reject goes through done(), which this dialog overrides.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(clear);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages);
    layout->addLayout(buttons);
    // Fixed at the size of what it shows: a long author or version widens it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* TSF::BuildGeneralPage() {
    auto* page = new QWidget;
    GB3 = new QGroupBox(Text("Настройка цветовой схемы:"), page);
    GB3->setObjectName("GB3");
    const char* const captions[6] = {"Цвет свободного пространства:", "Цвет панели истории ходов:",
                                     "Цвет игровой доски:", "Цвет шрифта разметки доски:",
                                     "Цвет шрифта панели истории ходов:", "Цвет строки состояния:"};
    auto* grid = new QGridLayout(GB3);
    // Columns 0 and 3 hold frames and columns 1 and 4 hold their labels. Column 2, at least 12
    // pixels wide, keeps the two halves apart.
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(2, 12);
    grid->setColumnStretch(4, 1);
    for (int tag = 1; tag <= 6; ++tag) {
        TSwatch& swatch = Swatches[tag - 1];
        swatch.Frame = new QWidget(GB3);
        swatch.Frame->setObjectName(QString("P%1").arg(tag));
        swatch.Frame->setFixedSize(23, 23);
        swatch.Frame->setAutoFillBackground(true);
        swatch.Square = new QWidget(swatch.Frame);
        swatch.Square->setObjectName(QString("S%1").arg(tag));
        // The 23x23 frame shows around the 20x20 square at (2,2) as a border: 2 pixels on the top
        // and left, 23 − 22 = 1 on the right and bottom.
        swatch.Square->setGeometry(2, 2, 20, 20);
        swatch.Square->setAutoFillBackground(true);
        // eventFilter handles only objects with this property, so frames and labels pass through
        // it untouched.
        swatch.Square->setProperty("Tag", tag);
        // Reached with Tab like the other controls; Space opens the chooser.
        swatch.Square->setFocusPolicy(Qt::TabFocus);
        swatch.Square->installEventFilter(this);
        PaintFrame(swatch.Frame, FrameAtRest);
        // S1..S4 in the left column, S5 and S6 in the right one.
        const int row = tag <= 4 ? tag - 1 : tag - 5;
        const int column = tag <= 4 ? 0 : 3;
        grid->addWidget(swatch.Frame, row, column);
        auto* label = new QLabel(Text(captions[tag - 1]), GB3);
        label->setBuddy(swatch.Square);
        grid->addWidget(label, row, column + 1);
        // A screen reader names the swatch by its label; the frame is only
        // a border around it.
        QString name = label->text();
        // Drops the caption's trailing colon.
        name.chop(1);
        swatch.Square->setAccessibleName(name);
        swatch.Square->setAccessibleDescription(Text("Пробел: выбрать цвет"));
        swatch.Frame->setAccessibleName(name);
    }
    // Moves over the labels and frames reach the group box, which then
    // clears the frames as a move outside the swatches should.
    GB3->setMouseTracking(true);
    // Runs after every frame, square and label exists, so findChildren reaches all of them.
    for (QWidget* child : GB3->findChildren<QWidget*>())
        child->setMouseTracking(true);
    GB3->installEventFilter(this);

    ES = new QLineEdit(Text("400"), page);
    ES->setObjectName("ES");
    ES->setToolTip(Text("Введите сюда задержку времени, перед передачей хода"));
    ES->setMaximumWidth(90);
    // Connected after the text "400" is set, so building the page never triggers ESChange.
    connect(ES, &QLineEdit::textChanged, this, &TSF::ESChange);
    CB1 = new QCheckBox(Text("Сохранять состояние формы при выходе из игры"), page);
    CB1->setObjectName("CB1");
    CB1->setChecked(true);

    auto* delay = new QHBoxLayout;
    auto* delayLabel = new QLabel(Text("Задержка перед передачей хода (мсек.):"), page);
    delayLabel->setBuddy(ES);
    ES->setAccessibleName(Text("Задержка перед передачей хода (мсек.)"));
    delay->addWidget(delayLabel);
    delay->addWidget(ES);
    delay->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(GB3);
    layout->addLayout(delay);
    layout->addWidget(CB1);
    layout->addStretch();
    return page;
}

QWidget* TSF::BuildPlayersPage() {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(BuildSide(0, Text("Игрок 1")));
    layout->addWidget(BuildSide(1, Text("Игрок 2")));
    return page;
}

// index is 0 or 1 and number is 1 or 2. Object names follow the number: for player 2, number * 10
// + 1 gives RB21 and RB22.
QGroupBox* TSF::BuildSide(int index, const QString& caption) {
    const int number = index + 1;
    auto* box = new QGroupBox(caption);
    box->setObjectName(QString("GB%1").arg(number));
    TSide& side = Sides[index];
    side.Human = new QRadioButton(Text("Человек"), box);
    side.Human->setObjectName(QString("RB%1").arg(number * 10 + 1));
    side.Computer = new QRadioButton(Text("Компьютер:"), box);
    side.Computer->setObjectName(QString("RB%1").arg(number * 10 + 2));
    side.List = new TPlayerList(box, *Found);
    side.List->setObjectName(QString("PL%1").arg(number));
    // Named by what it chooses; its text is the player, its description the path.
    side.List->setAccessibleName(Text("Библиотека игрока %1").arg(number));
    // Path is the list's own text field, not a separate widget; typing into it goes through
    // TPlayerList's textEdited handler.
    side.Path = side.List->lineEdit();
    side.Path->setObjectName(QString("PE%1").arg(number));
    side.Path->setAccessibleName(side.List->accessibleName());
    // side refers to an element of Sides, which lives as long as the dialog. Recording "Read"
    // stops the editingFinished handler below from querying the picked path again.
    connect(side.List, &TPlayerList::PlayerPicked, this, [this, index, &side](int row) {
        if (const TCataloguedPlayer* player = Found->Player(row)) {
            ++Asked[index];  // an older query's answer no longer belongs here
            side.Path->setProperty("Read", side.List->Path());
            ShowInformation(index, player->Information);
        }
    });
    // A typed path is read as a chosen one is, once the typing is done.
    connect(side.Path, &QLineEdit::editingFinished, this, [this, index, &side] {
        const QString path = side.List->Path();
        // editingFinished also fires when focus leaves, so comparing against "Read" keeps an
        // unchanged path from being queried again. An empty path is never queried.
        if (!path.isEmpty() && path != side.Path->property("Read").toString())
            QueryLibraryInformation(path, index);
    });
    side.Browse = new QPushButton(Text("..."), box);
    side.Browse->setObjectName(QString("SL%1").arg(number));
    side.Browse->setAutoDefault(false);
    side.Browse->setToolTip(Text("Обзор..."));
    // Width is the button's height plus 4, which keeps it nearly square.
    side.Browse->setFixedWidth(side.Browse->sizeHint().height() + 4);
    connect(side.Browse, &QPushButton::clicked, this, [this, index] { BrowseClick(index); });
    // The path and its browse button are usable only for the computer,
    // whoever selects the button: the user or this dialog's own code.
    connect(side.Computer, &QRadioButton::toggled, this, [&side](bool computer) {
        // Radios sharing the box are auto-exclusive. Checking Human therefore unchecks Computer,
        // and this handler runs in both directions.
        side.List->setEnabled(computer);
        side.Browse->setEnabled(computer);
    });
    // Tab enters the pair on its checked button, as on any system. Qt
    // leaves Tab on both until one of them has had the focus: player 2's
    // first button, "Человек", took it while "Компьютер:" was checked, and
    // Space there made the computer a person.
    for (QRadioButton* button : {side.Human, side.Computer})
        connect(button, &QRadioButton::toggled, this,
                [button](bool checked) { button->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus); });
    (index == 0 ? side.Human : side.Computer)->setChecked(true);
    (index == 0 ? side.Computer : side.Human)->setFocusPolicy(Qt::ClickFocus);
    // Player 1's Computer button never toggled, so the enabling handler has not run yet. Both
    // sides are set directly.
    side.List->setEnabled(side.Computer->isChecked());
    side.Browse->setEnabled(side.Computer->isChecked());

    auto* path = new QHBoxLayout;
    path->addWidget(side.List, 1);
    path->addWidget(side.Browse);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(side.Human);
    layout->addWidget(side.Computer);
    layout->addLayout(path);
    layout->addSpacing(6);
    layout->addWidget(new QLabel(Text("Информация о библиотеке:"), box));
    for (int k = 0; k < 5; ++k) {
        side.Information[k] = new QLabel(Text(InformationCaptions[k]), box);
        // Side 0 gets L1..L5 and side 1 gets L6..L10; for example, index 1 and k 0 give L6.
        side.Information[k]->setObjectName(QString("L%1").arg(index * 5 + k + 1));
        layout->addWidget(side.Information[k]);
    }
    layout->addStretch();
    return box;
}

// The defaults go in first, so if the settings read fails and this returns early, the dialog still
// shows a complete, consistent state.
void TSF::OnFormShow() {
    SetHuman(1, true);
    SetHuman(0, true);
    ES->setText(Text("400"));
    FindPlayers();
    NewHoverColour();
    // The first two swatches show what the window shows, which a settings
    // read since the last "Сохранить" may have left apart from the record.
    SetSwatch(1, Window.AppliedFreeSpaceColour());
    SetSwatch(2, Window.AppliedHistoryPanelColour());
    SetSwatch(3, Game.Settings().BoardColour);
    SetSwatch(4, Game.Settings().MarkupFontColour);
    SetSwatch(5, Game.Settings().HistoryFontColour);
    SetSwatch(6, Game.Settings().StatusBarColour);
    CB1->setChecked(Game.BoardBlock().SaveWindowState != 0);

    // On failure the delay, the sides and the library paths keep the defaults set above, and only
    // the colours and the checkbox come from the controller.
    if (!Game.ReadSettingsNow()) {
        Messenger.Error(this, "Не удалось загрузить настройки");
        return;
    }
    ES->setText(QString::number(Game.Settings().MoveDelay));
    SetHuman(0, Game.BoardBlock().Player1IsHuman != 0);
    SetHuman(1, Game.BoardBlock().Player2IsHuman != 0);
    for (int index = 0; index < 2; ++index)
        Sides[index].List->SetPath(PathText(Game.Settings().LibraryPath[index]));
    // Runs before the queries below, so a missing file is never asked to describe itself.
    for (int index = 0; index < 2; ++index)
        if (IsComputer(index) && !QFileInfo(Sides[index].List->Path()).isFile()) {
            SetHuman(index, true);
            Sides[index].List->SetPath(QString());
        }
    for (int index = 0; index < 2; ++index)
        if (IsComputer(index))
            QueryLibraryInformation(Sides[index].List->Path(), index);
}

// Checks only one button of the pair. Auto-exclusivity unchecks the other, and the toggled
// handlers update focus and enabling.
void TSF::SetHuman(int index, bool human) { (human ? Sides[index].Human : Sides[index].Computer)->setChecked(true); }

bool TSF::IsComputer(int index) const { return Sides[index].Computer->isChecked(); }

// Value keeps the raw setting, so a system colour stays 0x800000nn. Only the painted colour is
// resolved, against the square's own palette.
void TSF::SetSwatch(int tag, std::uint32_t value) {
    TSwatch& swatch = Swatches[tag - 1];
    swatch.Value = value;
    QPalette palette = swatch.Square->palette();
    palette.setColor(QPalette::Window, ResolveColour(value, palette));
    swatch.Square->setPalette(palette);
}

void TSF::PaintFrame(QWidget* frame, std::uint32_t value) {
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, ResolveColour(value, palette));
    frame->setPalette(palette);
}

// Random() % 6 picks an index from 0 to 5 into HoverColours.
void TSF::NewHoverColour() { HoverColour = HoverColours[Random() % HoverColours.size()]; }

// Frames are found by their names P1..P6; the loop stops at the first name not found.
void TSF::ResetSwatchFrames() {
    for (int n = 1; n <= 6; ++n) {
        QWidget* frame = findChild<QWidget*>(QString("P%1").arg(n));
        if (!frame)
            break;
        PaintFrame(frame, FrameAtRest);
    }
}

// Moves over the group box are not consumed, so it still handles them. On a swatch, presses and
// moves are consumed, and Space opens the chooser. Other keys pass on, so Tab still moves focus.
// Paint returns false, so the square's own painting still happens.
bool TSF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == GB3) {
        if (event->type() == QEvent::MouseMove)
            ResetSwatchFrames();
        return false;
    }
    const QVariant tag = watched->property("Tag");
    if (!tag.isValid())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: S1MouseDown(tag.toInt()); return true;
    case QEvent::MouseMove: S1MouseMove(tag.toInt()); return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space)
            return false;
        S1MouseDown(tag.toInt());
        return true;
    case QEvent::Paint: PaintSwatchFocus(*static_cast<QWidget*>(watched)); return false;
    default: return false;
    }
}

void TSF::PaintSwatchFocus(QWidget& square) {
    if (!square.hasFocus())
        return;
    // A dotted square in the colour that stands out on the swatch's own.
    QPainter painter(&square);
    // Example: board colour 0x00008000 is RGB (0,128,0), whose lightness is (128+0)/2 = 64, below
    // 128, so the pen is white.
    const bool dark = square.palette().color(QPalette::Window).lightness() < 128;
    painter.setPen(QPen(dark ? Qt::white : Qt::black, 1, Qt::DotLine));
    // For a 20x20 square, rect() is (0,0)–(19,19), and the dotted square is drawn from (2,2) to
    // (16,16).
    painter.drawRect(square.rect().adjusted(2, 2, -3, -3));
}

void TSF::S1MouseDown(int tag) {
    const std::uint32_t value = Swatches[tag - 1].Value;
    // The chooser opens at the swatch's colour, resolved against the dialog's palette. Cancelling
    // it leaves the value unchanged.
    const auto chosen = Messenger.ChooseColour(this, ResolveColour(value, palette()));
    if (!chosen)
        return;
    SetSwatch(tag, ColourValue(*chosen));
    ResetSwatchFrames();
    NewHoverColour();
}

// Entering a different swatch clears all frames first, so at most one frame shows the hover
// colour.
void TSF::S1MouseMove(int tag) {
    QWidget* frame = findChild<QWidget*>(QString("P%1").arg(tag));
    if (!frame)
        return;
    if (frame != HoveredFrame) {
        ResetSwatchFrames();
        HoveredFrame = frame;
    }
    PaintFrame(frame, HoverColour);
}

void TSF::ESChange() {
    bool number = false;
    const int delay = ES->text().toInt(&number);
    // Accepts only integers from 0 to MaxMoveDelay. toInt fails on empty text, so clearing the
    // field also triggers the reset, and so does "70000" if it is above MaxMoveDelay.
    if (number && delay >= 0 && delay <= MaxMoveDelay)
        return;
    // The reset passes this check in its own change and shows nothing more.
    ES->setText(QString::number(DefaultDelay));
    Messenger.Error(this, "Вы должны ввести число, лежащее между 0 и 60000");
}

void TSF::CLBClick() {
    if (Messenger.Ask(this, "Вы действительно хотите очистить настройки?", "Вопрос", MessageIcon::Question,
                      MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    // The controls only: the record changes on "Сохранить".
    const std::uint32_t defaults[6] = {0x80000018, 0x00C0DCC0, 0x00008000, 0x00000000, 0x00000000, 0x80000018};
    for (int tag = 1; tag <= 6; ++tag)
        SetSwatch(tag, defaults[tag - 1]);
    ES->setText(QString::number(DefaultDelay));
    CB1->setChecked(true);
    SetHuman(0, true);
    Sides[0].List->SetPath(QString());
    SetHuman(1, false);
    // Player 2 becomes the computer, using the default plug-in found from the program folder.
    Sides[1].List->SetPath(PathText(DefaultPluginPath(Game.ProgramFolder())));
    for (TSide& side : Sides)
        side.Path->setProperty("Read", side.List->Path());  // not read again: the labels stay
}
