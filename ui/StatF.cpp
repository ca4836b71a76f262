/*
 * Builds the two-page game statistics dialog and fills it from the game controller's statistics.
 * The constructor creates group boxes whose labels AddLabel files in Labels under the number in
 * their object name. OnFormShow makes the controller read the statistics, then ShowStatistics sets
 * every label and redraws the final-position picture through DrawLastBoard. The clear button asks
 * through the messenger and, on yes, resets the statistics and shows them again. ShowStatistics
 * uses entries 1–4 and 6–11, so every one of those labels must have been created in the
 * constructor first.
 */
#include "ui/StatF.h"

#include "game/GameController.h"
#include "ui/Assets.h"
#include "ui/Messenger.h"
#include "ui/Palette.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString Number(std::uint32_t value) { return QString::number(value); }
// Any nonzero flag means a human player.
QString Kind(std::uint8_t human) { return Text(human ? "Человек" : "Компьютер"); }

constexpr int Cell = 18;  // grid pitch: a 17-pixel disc and one line

}  // namespace

TSTF::TSTF(QWidget* parent, TGameController& game, TMessenger& messenger, const TAssets& assets)
    : TFormDialog(parent), Game(game), Messenger(messenger), Assets(assets) {
    setWindowTitle(Text("Статистика игры"));
    // A dialog with a title and a close button only, and no resizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    // Page "Общая".
    auto* general = new QWidget;
    auto* records = new QGroupBox(Text("Рекодр"), general);
    auto* recordsLayout = new QVBoxLayout(records);
    recordsLayout->addWidget(AddLabel(records, "L1"));
    recordsLayout->addWidget(AddLabel(records, "L2"));
    auto* wins = new QGroupBox(Text("Численные показатели побед"), general);
    auto* white = new QGroupBox(Text("Белых"), wins);
    auto* whiteLayout = new QVBoxLayout(white);
    whiteLayout->addWidget(AddLabel(white, "L3"));
    whiteLayout->addWidget(AddLabel(white, "L4"));
    auto* black = new QGroupBox(Text("Чёрных"), wins);
    auto* blackLayout = new QVBoxLayout(black);
    blackLayout->addWidget(AddLabel(black, "L6"));
    blackLayout->addWidget(AddLabel(black, "L7"));
    auto* colours = new QHBoxLayout;
    colours->addWidget(white);
    colours->addWidget(black);
    auto* winsLayout = new QVBoxLayout(wins);
    winsLayout->addLayout(colours);
    winsLayout->addWidget(AddLabel(wins, "L8"));
    winsLayout->addWidget(AddLabel(wins, "L11"));
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(records);
    generalLayout->addWidget(wins);
    generalLayout->addStretch();

    // Page "Последняя игра".
    auto* last = new QWidget;
    auto* score = new QGroupBox(Text("Счёт"), last);
    auto* scoreLayout = new QVBoxLayout(score);
    scoreLayout->addWidget(AddLabel(score, "L9"));
    scoreLayout->addWidget(AddLabel(score, "L10"));
    auto* board = new QGroupBox(Text("Доска"), last);
    // The picture label is fixed at PictureSize, matching the pixmap that DrawLastBoard builds.
    P3 = new QLabel(board);
    P3->setObjectName("P3");
    P3->setFixedSize(PictureSize, PictureSize);
    auto* boardLayout = new QHBoxLayout(board);
    boardLayout->addStretch();
    boardLayout->addWidget(P3);
    boardLayout->addStretch();
    auto* lastLayout = new QVBoxLayout(last);
    lastLayout->addWidget(score);
    lastLayout->addWidget(board);
    lastLayout->addStretch();

    auto* pages = new QTabWidget(this);
    pages->addTab(general, Text("Общая"));
    pages->addTab(last, Text("Последняя игра"));

    auto* ok = new QPushButton(Text("OK"), this);
    ok->setObjectName("BOK");
    // OK is the default button, and the clear button is kept from becoming default so Enter can
    // never clear the statistics.
    ok->setDefault(true);
    ok->setToolTip(Text("Нажмите на эту кнопку, чтобы закрыть это окно"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* clear = new QPushButton(Text("Очистить"), this);
    clear->setObjectName("BCL");
    clear->setAutoDefault(false);
    clear->setToolTip(Text("Нажмите на эту кнопку, чтобы очистить статистику"));
    connect(clear, &QPushButton::clicked, this, &TSTF::BCLClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(clear);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);
    // Fixed at the size of what it shows, which follows the counts' widths.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel* TSTF::AddLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Skipping the first character leaves the number, so "L11" is filed under 11; Labels has 12
    // entries, so 11 is the highest number that fits.
    Labels[QByteArray(name + 1).toInt()] = label;
    return label;
}

void TSTF::OnFormShow() {
    // The statistics are read again on each showing, so counts changed since the last one appear.
    Game.ReadStatisticsNow();
    ShowStatistics();
}

void TSTF::ShowStatistics() {
    const ::Statistics& s = Game.Statistics();
    // Both records name White's count first, Black's record included.
    Labels[1]->setText(Text("Белые победили (") + Number(s.WhiteRecordWhite) + ":" + Number(s.WhiteRecordBlack) + ")");
    Labels[2]->setText(Text("Чёрные победили (") + Number(s.BlackRecordWhite) + ":" + Number(s.BlackRecordBlack) + ")");
    Labels[3]->setText(Text("Человек: ") + Number(s.WhiteWinsHuman));
    Labels[4]->setText(Text("Компьютер: ") + Number(s.WhiteWinsComputer));
    Labels[6]->setText(Text("Человек: ") + Number(s.BlackWinsHuman));
    Labels[7]->setText(Text("Компьютер: ") + Number(s.BlackWinsComputer));
    Labels[8]->setText(Text("Ничьих: ") + Number(s.Draws));
    Labels[9]->setText(Text("Белые: ") + Kind(s.LastWhiteHuman) + " - " + Number(s.LastWhiteDiscs));
    Labels[10]->setText(Text("Чёрные: ") + Kind(s.LastBlackHuman) + " - " + Number(s.LastBlackDiscs));
    // The total is the sum of the counters, added in 64 bits so that
    // damaged counts cannot wrap it.
    const std::uint64_t total = std::uint64_t(s.WhiteWinsHuman) + s.WhiteWinsComputer + s.BlackWinsHuman +
                                s.BlackWinsComputer + s.Draws;
    Labels[11]->setText(Text("Всего было сыграно: ") + QString::number(total));
    DrawLastBoard();
}

void TSTF::DrawLastBoard() {
    // The pixmap is made in device pixels and marked with the ratio, so at ratio 2 it has 290 ×
    // 290 pixels but still covers 145 logical pixels.
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(QSize(PictureSize, PictureSize) * ratio);
    picture.setDevicePixelRatio(ratio);
    // The board colour in force now, not the one of the game played.
    picture.fill(ResolveColour(Game.Settings().BoardColour, palette()));
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 0));
    // Nine lines at 0, 18, …, 144 bound the eight cells; the last one is still inside the
    // 145-pixel picture, and pen width 0 draws one-pixel lines.
    for (int k = 0; k <= 8; ++k) {
        painter.drawLine(0, Cell * k, PictureSize - 1, Cell * k);
        painter.drawLine(Cell * k, 0, Cell * k, PictureSize - 1);
    }
    // Cell x * 8 + y: x runs across, as on the main board.
    const Board& cells = Game.Statistics().LastBoard;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            // Cells other than White or Black stay empty; each disc sits one pixel inside its grid
            // lines.
            const CellValue cell = cells[x * 8 + y];
            if (cell == White || cell == Black)
                painter.drawPixmap(Cell * x + 1, Cell * y + 1, Assets.SmallDisc(cell));
        }
    // The painter is ended before the label takes the pixmap.
    painter.end();
    P3->setPixmap(picture);
}

void TSTF::BCLClick() {
    // Any answer other than Yes leaves the statistics as they are.
    if (Messenger.Ask(this, "Вы действительно хотите очистить статистику?", "Подтверждение", MessageIcon::Question,
                      MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    // The labels are rebuilt at once, so the reset counts and picture show without reopening the
    // dialog.
    Game.ResetStatisticsNow();
    ShowStatistics();
}
