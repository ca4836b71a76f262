#include "ui/PlayerSelect.h"

#include "game/GameController.h"
#include "game/LibraryInformation.h"
#include "game/platform/ProgramFolder.h"
#include "game/platform/SharedLibrary.h"
#include "ui/ColourTarget.h"
#include "ui/Messenger.h"
#include "ui/Palette.h"
#include "ui/PathNames.h"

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

constexpr int DefaultDelay = 400;
constexpr std::uint32_t FrameAtRest = 0x00000000;  // black

// The captions the information labels show before a library is read; the
// value is appended to each.
const char* const InformationCaptions[5] = {"Сложность (максимально 10) - ", "Автор - ", "Дата выпуска - ",
                                            "Версия - ", "Билд - "};

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TSF::TSF(QWidget* parent, TGameController& game, TMessenger& messenger, TColourTarget& window)
    : TFormDialog(parent, ShowTiming::OnScreen), Game(game), Messenger(messenger), Window(window),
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
    clear->setAutoDefault(false);
    clear->setToolTip(Text("Нажмите на эту кнопку, чтобы вернуться к настройкам по-умолчанию"));
    connect(clear, &QPushButton::clicked, this, &TSF::CLBClick);
    auto* cancel = new QPushButton(Text("Отмена"), this);
    cancel->setObjectName("CB");
    cancel->setAutoDefault(false);
    cancel->setToolTip(Text("Нажмите эту кнопку, чтобы отменить настройки и закрыть это окно"));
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
        swatch.Square->setGeometry(2, 2, 20, 20);
        swatch.Square->setAutoFillBackground(true);
        swatch.Square->setProperty("Tag", tag);
        // Reached with Tab like the other controls; Space opens the chooser.
        swatch.Square->setFocusPolicy(Qt::TabFocus);
        swatch.Square->installEventFilter(this);
        PaintFrame(swatch.Frame, FrameAtRest);
        // S1..S4 in the left column, S5 and S6 in the right one.
        const int row = tag <= 4 ? tag - 1 : tag - 5;
        const int column = tag <= 4 ? 0 : 3;
        grid->addWidget(swatch.Frame, row, column);
        grid->addWidget(new QLabel(Text(captions[tag - 1]), GB3), row, column + 1);
    }
    // Moves over the labels and frames reach the group box, which then
    // clears the frames as a move outside the swatches should.
    GB3->setMouseTracking(true);
    for (QWidget* child : GB3->findChildren<QWidget*>())
        child->setMouseTracking(true);
    GB3->installEventFilter(this);

    ES = new QLineEdit(Text("400"), page);
    ES->setObjectName("ES");
    ES->setToolTip(Text("Введите сюда задержку времени, перед передачей хода"));
    ES->setMaximumWidth(90);
    connect(ES, &QLineEdit::textChanged, this, &TSF::ESChange);
    CB1 = new QCheckBox(Text("Сохранять состояние формы при выходе из игры"), page);
    CB1->setObjectName("CB1");
    CB1->setChecked(true);

    auto* delay = new QHBoxLayout;
    delay->addWidget(new QLabel(Text("Задержка перед передачей хода (мсек.):"), page));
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
    layout->addWidget(BuildSide(1, Text("Игорок 2:")));
    return page;
}

QGroupBox* TSF::BuildSide(int index, const QString& caption) {
    const int number = index + 1;
    auto* box = new QGroupBox(caption);
    box->setObjectName(QString("GB%1").arg(number));
    TSide& side = Sides[index];
    side.Human = new QRadioButton(Text("Человек"), box);
    side.Human->setObjectName(QString("RB%1").arg(number * 10 + 1));
    side.Computer = new QRadioButton(Text("Компьютер:"), box);
    side.Computer->setObjectName(QString("RB%1").arg(number * 10 + 2));
    side.Path = new QLineEdit(box);
    side.Path->setObjectName(QString("PE%1").arg(number));
    side.Path->setReadOnly(true);
    side.Path->setToolTip(Text("Путь к библиотеке с алгоритмом работы компьютера"));
    side.Browse = new QPushButton(Text("..."), box);
    side.Browse->setObjectName(QString("SL%1").arg(number));
    side.Browse->setAutoDefault(false);
    side.Browse->setToolTip(Text("Обзор..."));
    side.Browse->setFixedWidth(side.Browse->sizeHint().height() + 4);
    connect(side.Browse, &QPushButton::clicked, this, [this, index] { BrowseClick(index); });
    // The path and its browse button are usable only for the computer,
    // whoever selects the button: the user or this dialog's own code.
    connect(side.Computer, &QRadioButton::toggled, this, [&side](bool computer) {
        side.Path->setEnabled(computer);
        side.Browse->setEnabled(computer);
    });
    (index == 0 ? side.Human : side.Computer)->setChecked(true);
    side.Path->setEnabled(side.Computer->isChecked());
    side.Browse->setEnabled(side.Computer->isChecked());

    auto* path = new QHBoxLayout;
    path->addWidget(side.Path);
    path->addWidget(side.Browse);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(side.Human);
    layout->addWidget(side.Computer);
    layout->addLayout(path);
    layout->addSpacing(6);
    layout->addWidget(new QLabel(Text("Информация о библиотеке:"), box));
    for (int k = 0; k < 5; ++k) {
        side.Information[k] = new QLabel(Text(InformationCaptions[k]), box);
        side.Information[k]->setObjectName(QString("L%1").arg(index * 5 + k + 1));
        layout->addWidget(side.Information[k]);
    }
    layout->addStretch();
    return box;
}

void TSF::OnFormShow() {
    SetHuman(1, true);
    SetHuman(0, true);
    ES->setText(Text("400"));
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

    if (!Game.ReadSettingsNow()) {
        Messenger.Error(this, "Не удалось загрузить настройки");
        return;
    }
    ES->setText(QString::number(Game.Settings().MoveDelay));
    SetHuman(0, Game.BoardBlock().Player1IsHuman != 0);
    SetHuman(1, Game.BoardBlock().Player2IsHuman != 0);
    for (int index = 0; index < 2; ++index)
        Sides[index].Path->setText(PathText(Game.Settings().LibraryPath[index]));
    for (int index = 0; index < 2; ++index)
        if (IsComputer(index) && !QFileInfo(Sides[index].Path->text()).isFile()) {
            SetHuman(index, true);
            Sides[index].Path->clear();
        }
    for (int index = 0; index < 2; ++index)
        if (IsComputer(index) && !QueryLibraryInformation(Sides[index].Path->text(), index))
            Sides[index].Path->clear();
}

void TSF::SetHuman(int index, bool human) { (human ? Sides[index].Human : Sides[index].Computer)->setChecked(true); }

bool TSF::IsComputer(int index) const { return Sides[index].Computer->isChecked(); }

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

void TSF::NewHoverColour() { HoverColour = HoverColours[Random() % HoverColours.size()]; }

void TSF::ResetSwatchFrames() {
    for (int n = 1; n <= 6; ++n) {
        QWidget* frame = findChild<QWidget*>(QString("P%1").arg(n));
        if (!frame)
            break;
        PaintFrame(frame, FrameAtRest);
    }
}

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
    const bool dark = square.palette().color(QPalette::Window).lightness() < 128;
    painter.setPen(QPen(dark ? Qt::white : Qt::black, 1, Qt::DotLine));
    painter.drawRect(square.rect().adjusted(2, 2, -3, -3));
}

void TSF::S1MouseDown(int tag) {
    const std::uint32_t value = Swatches[tag - 1].Value;
    const auto chosen = Messenger.ChooseColour(this, ResolveColour(value, palette()));
    if (!chosen)
        return;
    SetSwatch(tag, ColourValue(*chosen));
    ResetSwatchFrames();
    NewHoverColour();
}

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
    if (number && delay >= 0 && delay <= MaxMoveDelay)
        return;
    // The reset passes this check in its own change and shows nothing more.
    ES->setText(QString::number(DefaultDelay));
    Messenger.Error(this, "Вы должны ввести число, лежащее между 0 и 60000");
}

void TSF::BrowseClick(int index) {
    TSide& side = Sides[index];
    TFileQuestion question;
    question.Title = "Выберите библиотеку с алгоритмом";
    question.Filter = std::string("Библиотека с алгоритмом (*") + SharedLibrarySuffix + ")";
    question.DefaultSuffix = SharedLibrarySuffix + 1;
    question.Path = PathBytes(side.Path->text());
    const auto chosen = Messenger.ChooseFile(this, question);
    if (!chosen)
        return;
    const QString path = PathText(*chosen);
    if (QueryLibraryInformation(path, index))
        side.Path->setText(path);
    else
        side.Path->clear();
}

bool TSF::QueryLibraryInformation(const QString& path, int index) {
    TLibraryInformation information;
    std::string reason;
    switch (::QueryLibraryInformation(PathBytes(path), information, &reason)) {
    case LibraryQuery::NotLoadable:
        Messenger.Error(this, "Не удалось загрузить библиотеку " + path.toStdString());
        return false;
    case LibraryQuery::NoInformation:
        Messenger.Error(this, "Библиотека " + path.toStdString() + " не содержит алгоритм игры компьютера");
        return false;
    case LibraryQuery::Crashed:
    case LibraryQuery::Hung:
        Messenger.Error(this, reason);
        return false;
    case LibraryQuery::Read: break;
    }
    const QString values[5] = {QString::number(information.Level), QString::fromStdString(information.Author),
                               QString::fromStdString(information.Date), QString::fromStdString(information.Version),
                               QString::number(information.Build)};
    for (int k = 0; k < 5; ++k)
        Sides[index].Information[k]->setText(Text(InformationCaptions[k]) + values[k]);
    return true;
}

void TSF::SBClick() {
    const QString paths[2] = {Sides[0].Path->text(), Sides[1].Path->text()};
    if (IsComputer(0) && IsComputer(1) && paths[0] == paths[1]) {
        Messenger.Error(this, "Нельзя использовать одну и ту же библиотеку для разных игроков");
        return;
    }
    if ((IsComputer(0) && paths[0].isEmpty()) || (IsComputer(1) && paths[1].isEmpty())) {
        Messenger.Error(this, "Не выбрана библиотека с алгоритмом");
        return;
    }
    // The settings file holds a path of at most 515 bytes; a longer one is
    // refused here, before the record changes, rather than cut there.
    for (int index = 0; index < 2; ++index)
        if (IsComputer(index) && PathBytes(paths[index]).size() >= std::size_t(LibraryPathFieldSize)) {
            Messenger.Error(this, "Путь к библиотеке длиннее 515 байт, файл настроек не может его сохранить: " +
                                      paths[index].toStdString());
            return;
        }
    for (int index = 0; index < 2; ++index)
        if (IsComputer(index))
            if (const std::string why = CannotPlayMessage(PathBytes(paths[index]), paths[index].toStdString());
                !why.empty()) {
                Messenger.Error(this, why);
                return;
            }

    TSettingsChoice choice{Sides[0].Human->isChecked(), Sides[1].Human->isChecked(), CB1->isChecked(),
                           Game.Settings()};
    for (int index = 0; index < 2; ++index)
        choice.Settings.LibraryPath[index] = IsComputer(index) ? PathBytes(paths[index]) : std::string();
    choice.Settings.MoveDelay = ES->text().toInt();
    choice.Settings.FreeSpaceColour = Swatches[0].Value;
    choice.Settings.HistoryPanelColour = Swatches[1].Value;
    choice.Settings.BoardColour = Swatches[2].Value;
    choice.Settings.MarkupFontColour = Swatches[3].Value;
    choice.Settings.HistoryFontColour = Swatches[4].Value;
    choice.Settings.StatusBarColour = Swatches[5].Value;
    Game.ChangeSettings(choice);
    Window.ApplyColours();
    if (!Game.SaveSettingsNow()) {
        Messenger.Error(this, "Не удалось сохранить настройки");
        return;
    }
    accept();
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
    Sides[0].Path->clear();
    SetHuman(1, false);
    Sides[1].Path->setText(PathText(DefaultPluginPath(Game.ProgramFolder())));
}
