// The statistics dialog and the About box.
#include "storage/StatisticsFile.h"
#include "ui/AboutBox.h"
#include "ui/Assets.h"
#include "ui/StatF.h"
#include "ui/tests/DialogFixture.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

namespace {

using StatisticsDialog = DialogFixture;

// With no stat.dat in Folder every counter reads zero and the last-game picture shows an empty
// board. The board colour is changed after the dialog is built but before FormShow, so the cells
// take the setting as it stands when the dialog is shown.
TEST_F(StatisticsDialog, NoFileReadsAsZerosAndAnEmptyBoard) {
    TAssets assets;
    TSTF dialog(nullptr, *Game, Messenger, assets);
    TControllerTestAccess::Settings(*Game).BoardColour = 0x000000FF;  // red: the colour now, not the game's
    dialog.FormShow();
    const std::pair<const char*, const char*> texts[] = {
        {"L1", "Белые победили (0:0)"}, {"L2", "Чёрные победили (0:0)"}, {"L3", "Человек: 0"},
        {"L4", "Компьютер: 0"},         {"L6", "Человек: 0"},            {"L7", "Компьютер: 0"},
        {"L8", "Ничьих: 0"},            {"L9", "Белые: Человек - 0"},    {"L10", "Чёрные: Человек - 0"},
        {"L11", "Всего было сыграно: 0"},
    };
    for (const auto& [name, text] : texts)
        EXPECT_EQ(LabelText(dialog, name), text) << name;
    // The 145 px side is 8 cells of 18 px plus one line, so grid lines fall at 0, 18, … 144. The
    // black points (18,70) and (70,126) sit on such lines, while (1,1), (9,27) and (143,143) lie
    // inside cells.
    const QImage picture = Child<QLabel>(dialog, "P3")->pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(145, 145));
    for (const QPoint grid : {QPoint(0, 0), QPoint(144, 144), QPoint(18, 70), QPoint(70, 126)})
        EXPECT_EQ(picture.pixelColor(grid), QColor(Qt::black)) << grid.x() << "," << grid.y();
    for (const QPoint inside : {QPoint(1, 1), QPoint(9, 27), QPoint(143, 143)})
        EXPECT_EQ(picture.pixelColor(inside), QColor(Qt::red)) << inside.x() << "," << inside.y();
    EXPECT_TRUE(Messages.empty());
}

// A stored record is written first, its labels are checked, and then BCL clears it behind a Yes/No
// confirmation.
TEST_F(StatisticsDialog, ComputerWinFortyToTwentyFourAndClearing) {
    Statistics stored;
    stored.WhiteRecordWhite = 40;
    stored.WhiteRecordBlack = 24;
    stored.BlackRecordWhite = 20;
    stored.BlackRecordBlack = 44;
    stored.WhiteWinsComputer = 1;
    stored.BlackWinsHuman = 2;
    stored.Draws = 3;
    stored.LastWhiteDiscs = 40;
    stored.LastBlackDiscs = 24;
    stored.LastWhiteHuman = 0;
    stored.LastBlackHuman = 1;
    stored.LastBoard[0 * 8 + 1] = Black;  // x 0, y 1: left column, second cell down
    stored.LastBoard[1 * 8 + 0] = White;  // x 1, y 0: top row, second cell across
    // The file must exist in Folder before the dialog is built, because FormShow reads it.
    WriteStatistics(Folder, stored);

    TAssets assets;
    TSTF dialog(nullptr, *Game, Messenger, assets);
    dialog.FormShow();
    // LastWhiteHuman 0 makes White the computer and LastBlackHuman 1 makes Black the person. The
    // counts shown are LastWhiteDiscs and LastBlackDiscs.
    EXPECT_EQ(LabelText(dialog, "L9"), "Белые: Компьютер - 40");
    EXPECT_EQ(LabelText(dialog, "L10"), "Чёрные: Человек - 24");
    EXPECT_EQ(LabelText(dialog, "L1"), "Белые победили (40:24)");
    EXPECT_EQ(LabelText(dialog, "L2"), "Чёрные победили (20:44)");
    EXPECT_EQ(LabelText(dialog, "L4"), "Компьютер: 1");
    EXPECT_EQ(LabelText(dialog, "L6"), "Человек: 2");
    // 6 is 1 + 2 + 3, the computer win, the human wins and the draws; the 40:24 and 20:44 records
    // do not add to it.
    EXPECT_EQ(LabelText(dialog, "L11"), "Всего было сыграно: 6");
    const QImage picture = Child<QLabel>(dialog, "P3")->pixmap().toImage();
    // (9,27) is the middle of the cell at x 0, y 1, where Black was stored; (27,9) is x 1, y 0,
    // where White was stored. The disc checks use a grey threshold rather than an exact colour.
    EXPECT_LT(qGray(picture.pixel(9, 27)), 80);    // the black disc
    EXPECT_GT(qGray(picture.pixel(27, 9)), 180);   // the white disc
    EXPECT_EQ(picture.pixelColor(27, 27), QColor(0, 0x80, 0));  // empty, the default board colour

    // Answers supplies the reply for the next message box. With No, the file and the labels stay
    // as they were.
    Answers = {MessageAnswer::No};
    Child<QPushButton>(dialog, "BCL")->click();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Вы действительно хотите очистить статистику?");
    EXPECT_EQ(Messages[0].Caption, "Подтверждение");
    EXPECT_EQ(Messages[0].Buttons, MessageButtons::YesNo);
    EXPECT_TRUE(std::filesystem::exists(Folder + "stat.dat"));
    EXPECT_EQ(LabelText(dialog, "L9"), "Белые: Компьютер - 40");

    // Answers is used up, so this confirmation goes ahead as Yes: stat.dat is deleted and the
    // labels fall back to the no-file zeros.
    Child<QPushButton>(dialog, "BCL")->click();  // Yes
    EXPECT_FALSE(std::filesystem::exists(Folder + "stat.dat"));
    EXPECT_EQ(LabelText(dialog, "L9"), "Белые: Человек - 0");
    EXPECT_EQ(LabelText(dialog, "L11"), "Всего было сыграно: 0");
}

// TearDown restores the system locale, because the memory test sets a default locale for each case
// and it would otherwise carry into later tests.
class AboutBox : public DialogFixture {
protected:
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    TAssets Assets;
};

// ReadMemory is replaced, so the figures are fixed. Byte counts carry no group separators, and the
// free share has two decimals with the locale's separator: 128 MiB of 512 MiB reads 25,00 in
// Russian and 25.00 in US English. The 8 GiB case needs 64-bit counts.
TEST_F(AboutBox, MemoryLinesShowTheRealFiguresInTheUsersLocale) {
    const struct {
        std::uint64_t Total, Free;
        QLocale Locale;
        const char* TotalLine;
        const char* FreeLine;
    } cases[] = {
        {512ull << 20, 128ull << 20, QLocale(QLocale::Russian, QLocale::Russia), "536870912 байт",
         "134217728 байт (25,00 %)"},
        {512ull << 20, 128ull << 20, QLocale(QLocale::English, QLocale::UnitedStates), "536870912 байт",
         "134217728 байт (25.00 %)"},
        // Beyond what 32 bits count.
        {8ull << 30, 6ull << 30, QLocale(QLocale::Russian, QLocale::Russia), "8589934592 байт",
         "6442450944 байт (75,00 %)"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.FreeLine);
        QLocale::setDefault(test.Locale);
        TAB box(nullptr, Messenger, Assets);
        // Returning true reports the figures as read, so the lines show them.
        box.ReadMemory = [&test](TPhysicalMemory& memory) {
            memory = {test.Total, test.Free};
            return true;
        };
        box.FormShow();  // filled at once, not a tick later
        EXPECT_EQ(LabelText(box, "L4"), test.TotalLine);
        EXPECT_EQ(LabelText(box, "L5"), test.FreeLine);
        // The box's single QTimer keeps the memory lines refreshing every 1000 ms.
        const QTimer* refresh = box.findChild<QTimer*>();
        ASSERT_NE(refresh, nullptr);
        EXPECT_TRUE(refresh->isActive());
        EXPECT_EQ(refresh->interval(), 1000);
    }
}

// At rest a link is blue and not underlined; on Enter it turns red and underlined. Leaving one
// link and entering the other leaves only the second lit. OpenUrl is replaced by a recorder, so
// the clicks open nothing.
TEST_F(AboutBox, LinksLightUpOneAtATimeAndOpenTheirTargets) {
    const QString email = "author@example.org", webSite = "https://example.org/reversi/";
    TAB box(nullptr, Messenger, Assets, email, webSite);
    std::vector<QUrl> opened;
    box.OpenUrl = [&opened](const QUrl& url) { opened.push_back(url); };
    QLabel* mail = Child<QLabel>(box, "L2");
    QLabel* web = Child<QLabel>(box, "L3");
    const auto look = [](QLabel* link) {
        return std::make_pair(link->palette().color(QPalette::WindowText), link->font().underline());
    };
    const auto rest = std::make_pair(QColor(Qt::blue), false);
    const auto lit = std::make_pair(QColor(Qt::red), true);
    EXPECT_EQ(look(mail), rest);

    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(mail, &enter);
    EXPECT_EQ(look(mail), lit);
    QApplication::sendEvent(mail, &leave);
    QApplication::sendEvent(web, &enter);
    EXPECT_EQ(look(mail), rest);
    EXPECT_EQ(look(web), lit);

    // Only a left-button release is sent, with no press, and each link acts on that release alone.
    for (QLabel* link : {mail, web}) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(link, &release);
    }
    // The mail link opens its address with mailto: in front, while the label itself shows the bare
    // address.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl("mailto:" + email));
    EXPECT_EQ(mail->text(), email);
    EXPECT_EQ(opened[1], QUrl(webSite));
    EXPECT_EQ(web->text(), webSite);
}

// Until the project has an address, the box shows none rather than a
// made-up one: without its address a row is left out, the others stay.
TEST_F(AboutBox, RowsWithoutAnAddressAreLeftOut) {
    // Captions are the label texts that end in ':', joined by spaces in findChildren order.
    const auto captions = [](const TAB& box) {
        QStringList texts;
        for (const QLabel* label : box.findChildren<QLabel*>())
            if (label->text().endsWith(':'))
                texts << label->text();
        return texts.join(' ').toStdString();
    };
    const struct {
        const char* Email;
        const char* WebSite;
        const char* Captions;
    } cases[] = {
        {"", "", "Автор: Всего памяти: Памяти свободно:"},
        {"", "https://example.org/", "Автор: WWW: Всего памяти: Памяти свободно:"},
        {"author@example.org", "", "Автор: E-mail: Всего памяти: Памяти свободно:"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Captions);
        TAB box(nullptr, Messenger, Assets, test.Email, test.WebSite);
        EXPECT_EQ(captions(box), test.Captions);
        // L2 exists only for a non-empty email and L3 only for a non-empty site.
        EXPECT_EQ(box.findChild<QLabel*>("L2") != nullptr, *test.Email != 0);
        EXPECT_EQ(box.findChild<QLabel*>("L3") != nullptr, *test.WebSite != 0);
    }
}

TEST_F(AboutBox, VersionIsFourNumbersWithTheBuildDate) {
    // A three-part version gets a trailing .0, and a four-part one is kept unchanged.
    EXPECT_EQ(TAB::FourPartVersion("1.0.0"), "1.0.0.0");
    EXPECT_EQ(TAB::FourPartVersion("2.1.3.7"), "2.1.3.7");
    TAB box(nullptr, Messenger, Assets);
    // The build date is joined in by string-literal concatenation with the surrounding text.
    EXPECT_EQ(LabelText(box, "Version"),
              "Версия: " + TAB::FourPartVersion(FLIPFIELD_VERSION).toStdString() + " (билд - " FLIPFIELD_BUILD_DATE ")");
}

}  // namespace
