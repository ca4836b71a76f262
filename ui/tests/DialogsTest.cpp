// The player and settings dialog, driven through its controls.
#include "platform/ProgramFolder.h"
#include "platform/SharedLibrary.h"
#include "ui/PlayerList.h"
#include "ui/tests/DialogFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace {

using PlayerDialog = DialogFixture;

// Returns the named player list, after checking that it exists.
TPlayerList& List(QWidget& dialog, const char* name) { return *Child<TPlayerList>(dialog, name); }
std::string FieldText(QWidget& dialog, const char* name) { return Child<QLineEdit>(dialog, name)->text().toStdString(); }
// What the field shows of the test player at path: its author, its file.
std::string Title(const std::string& author, const std::string& path) {
    // Author, a dash and the file name without its folder: "Script" with "/x/ScriptA.so" gives
    // "Script — ScriptA.so".
    return author + " — " + std::filesystem::path(path).filename().string();
}

TEST_F(PlayerDialog, OpeningFillsBothSidesFromTheFileAndTheLibraries) {
    WriteSettings(false, SCRIPT_A_PATH, false, SCRIPT_B_PATH, 250);
    // Changes only the controller's record in memory, not the file.
    TControllerTestAccess::Settings(*Game).BoardColour = 0x00ABCDEF;
    auto dialog = OpenPlayers();
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Child<QLineEdit>(*dialog, "ES")->text().toStdString(), "250");
    // RB12 and RB22 are the computer buttons, RB11 and RB21 the person buttons.
    EXPECT_TRUE(Child<QRadioButton>(*dialog, "RB12")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(*dialog, "RB22")->isChecked());
    // The field shows the player; the path is what it keeps.
    EXPECT_EQ(List(*dialog, "PL1").Path().toStdString(), SCRIPT_A_PATH);
    EXPECT_EQ(FieldText(*dialog, "PE1"), Title("Script", SCRIPT_A_PATH));
    EXPECT_EQ(List(*dialog, "PL2").toolTip().toStdString(), SCRIPT_B_PATH);
    EXPECT_TRUE(Child<QLineEdit>(*dialog, "PE1")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(*dialog, "SL2")->isEnabled());
    // L1 to L10 describe player 1 from SCRIPT_A's self-description.
    EXPECT_EQ(LabelText(*dialog, "L1"), "Сложность (максимально 10) - 1");
    EXPECT_EQ(LabelText(*dialog, "L2"), "Автор - Script");
    EXPECT_EQ(LabelText(*dialog, "L8"), "Дата выпуска - 01/01/2024");
    EXPECT_EQ(LabelText(*dialog, "L9"), "Версия - 0.1");
    EXPECT_EQ(LabelText(*dialog, "L10"), "Билд - 1");
    // The first two swatches show the window as it is, the rest the record
    // as it was before the file was read into it again.
    EXPECT_EQ(dialog->SwatchColour(1), Colours.FreeSpace);
    EXPECT_EQ(dialog->SwatchColour(2), Colours.HistoryPanel);
    EXPECT_EQ(dialog->SwatchColour(3), 0x00ABCDEFu);
    EXPECT_EQ(Game->Settings().BoardColour, 0x00123456u);
}

TEST_F(PlayerDialog, OpeningWithoutTheStoredLibraryShowsTwoPersons) {
    // What a first start without the default library looks like.
    WriteSettings(true, "", false, Folder + "Alg.so", 1000);
    auto dialog = OpenPlayers();
    // The missing library is reported as an error, and both sides show as persons with player 2's
    // field disabled. The stored 1000 shows as 400.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Не удалось загрузить настройки"});
    EXPECT_EQ(Messages[0].Caption, "Ошибка");
    EXPECT_EQ(Messages[0].Icon, MessageIcon::Error);
    EXPECT_TRUE(Child<QRadioButton>(*dialog, "RB11")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(*dialog, "RB21")->isChecked());
    EXPECT_FALSE(Child<QLineEdit>(*dialog, "PE2")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(*dialog, "ES")->text().toStdString(), "400");

    // "Сохранить" then stores two persons.
    Save(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    BoardBlock block{};
    Settings settings;
    // After saving, the file holds two persons and a delay of 400.
    ASSERT_TRUE(LoadSettings(Folder, block, settings, View));
    EXPECT_EQ(block.Player1IsHuman, 1);
    EXPECT_EQ(block.Player2IsHuman, 1);
    EXPECT_EQ(settings.MoveDelay, 400);
}

TEST_F(PlayerDialog, SaveChecksComeInOrderAndRefuseBeforeAnythingChanges) {
    const std::string same = "Нельзя использовать одну и ту же библиотеку для разных игроков";
    const std::string none = "Не выбрана библиотека с алгоритмом";
    const std::string longest = "/" + std::string(514, 'a');  // 515 bytes: the field's limit
    const std::string tooLong = longest + "b";
    const struct {
        const char* Name;
        bool ComputerOne;
        std::string PathOne;
        bool ComputerTwo;
        std::string PathTwo;
        std::string Refusal;  // empty: saved
    } cases[] = {
        {"same library", true, SCRIPT_A_PATH, true, SCRIPT_A_PATH, same},
        {"both paths empty", true, "", true, "", same},
        {"player 1 without a path", true, "", false, "", none},
        {"player 2 without a path", false, "", true, "", none},
        {"same path refused before a long one", true, tooLong, true, tooLong, same},
        {"path of 516 bytes", true, tooLong, false, "", "Путь к библиотеке длиннее 515 байт, файл настроек не может его сохранить: " + tooLong},
        // Not too long for the file, but no library there either.
        {"path of 515 bytes", true, longest, false, "", "Не удалось загрузить библиотеку " + longest},
        {"two libraries", true, SCRIPT_A_PATH, true, SCRIPT_B_PATH, ""},
        {"a library that cannot play", false, "", true, NO_INIT_PATH,
         std::string("Библиотека ") + NO_INIT_PATH + " не может играть: в ней нет функции \"" + FLIPFIELD_INIT_BOARD + "\""},
        {"a person's leftover path", false, "leftover", true, SCRIPT_B_PATH, ""},
    };
    // Each case starts from two persons without paths and reopens the dialog. It sets the buttons,
    // paths and a delay of 1500, and keeps the file's bytes for comparison. The table's order is
    // the checks' order: a shared path, even two empty ones, is refused before a missing or
    // overlong one.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        WriteSettings(true, "", true, "", 400);
        auto dialog = OpenPlayers();
        Messages.clear();
        Colours.Applies = 0;
        Child<QRadioButton>(*dialog, test.ComputerOne ? "RB12" : "RB11")->setChecked(true);
        Child<QRadioButton>(*dialog, test.ComputerTwo ? "RB22" : "RB21")->setChecked(true);
        List(*dialog, "PL1").SetPath(QString::fromStdString(test.PathOne));
        List(*dialog, "PL2").SetPath(QString::fromStdString(test.PathTwo));
        // 1500 differs from the stored 400, so an unchanged record shows the refusal came before
        // anything was applied.
        Child<QLineEdit>(*dialog, "ES")->setText("1500");
        const std::string fileBefore = FileBytes(Folder + "sv.dat");

        Save(*dialog);
        // A refusal means one message, no acceptance, no apply, and the record and file as before.
        if (!test.Refusal.empty()) {
            EXPECT_EQ(MessageTexts(), std::vector<std::string>{test.Refusal});
            EXPECT_NE(dialog->result(), QDialog::Accepted);
            EXPECT_EQ(Colours.Applies, 0);
            EXPECT_EQ(Game->Settings().MoveDelay, 400);
            EXPECT_EQ(Game->BoardBlock().Player1IsHuman, 1);
            EXPECT_EQ(FileBytes(Folder + "sv.dat"), fileBefore);
            continue;
        }
        EXPECT_TRUE(Messages.empty());
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(Colours.Applies, 1);
        EXPECT_EQ(Game->BoardBlock().Player1IsHuman, !test.ComputerOne);
        EXPECT_EQ(Game->BoardBlock().Player2IsHuman, !test.ComputerTwo);
        EXPECT_EQ(Game->Settings().LibraryPath[0], test.ComputerOne ? test.PathOne : "");
        EXPECT_EQ(Game->Settings().LibraryPath[1], test.ComputerTwo ? test.PathTwo : "");
        EXPECT_EQ(Game->Settings().MoveDelay, 1500);
        const std::string file = FileBytes(Folder + "sv.dat");
        // The file keeps its fixed size. Player 1's path starts at byte 7 and ends in NUL, while a
        // person's side is zeros: "leftover", 8 bytes, leaves 9 zero bytes.
        ASSERT_EQ(file.size(), std::size_t(SettingsFileSize));
        EXPECT_EQ(file.substr(7, test.PathOne.size() + 1),
                  test.ComputerOne ? test.PathOne + '\0' : std::string(test.PathOne.size() + 1, '\0'));
    }
}

TEST_F(PlayerDialog, DelayFieldAcceptsZeroToSixtyThousandOnly) {
    WriteSettings(true, "", true, "", 400);
    auto dialog = OpenPlayers();
    QLineEdit* delay = Child<QLineEdit>(*dialog, "ES");
    const struct {
        const char* Typed;
        const char* Shown;
    } cases[] = {
        {"0", "0"}, {"60000", "60000"}, {"123", "123"},
        {"60001", "400"}, {"-1", "400"}, {"", "400"}, {"12a", "400"}, {"99999999999", "400"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Typed);
        // Starting from "7", each typed text is a change, so every case goes through the check.
        delay->setText("7");  // a valid start, so every case is a change
        Messages.clear();
        delay->setText(test.Typed);
        EXPECT_EQ(delay->text(), test.Shown);
        // A refused text reads back as 400, so a shown text that differs from the typed one means
        // a refusal.
        const bool refused = std::string(test.Shown) != test.Typed;
        // One message: the reset to "400" passes the check silently.
        EXPECT_EQ(MessageTexts(), refused ? std::vector<std::string>{"Вы должны ввести число, лежащее между 0 и 60000"}
                                          : std::vector<std::string>{});
    }

    // A stored pause outside the range is refused as the dialog opens.
    Messages.clear();
    // 70000 is above the range.
    WriteSettings(true, "", true, "", 70000);
    auto opened = OpenPlayers();
    EXPECT_EQ(Child<QLineEdit>(*opened, "ES")->text().toStdString(), "400");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Вы должны ввести число, лежащее между 0 и 60000"});
}

TEST_F(PlayerDialog, BrowsingReadsTheChosenLibraryOrEmptiesThePath) {
    WriteSettings(true, "", false, SCRIPT_B_PATH, 400);
    auto dialog = OpenPlayers();
    TPlayerList& list = List(*dialog, "PL2");
    ASSERT_EQ(list.Path().toStdString(), SCRIPT_B_PATH);

    ChosenFile = std::nullopt;  // the user cancels
    // SL2 raises the file question; cancelled, it leaves the path as it was.
    Child<QPushButton>(*dialog, "SL2")->click();
    Settle(*dialog);
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions[0].Title, "Выберите библиотеку с алгоритмом");
    EXPECT_EQ(Questions[0].Filter, std::string("Библиотека с алгоритмом (*") + SharedLibrarySuffix + ")");
    // The default suffix is the library suffix without its first character.
    EXPECT_EQ(Questions[0].DefaultSuffix, SharedLibrarySuffix + 1);
    EXPECT_EQ(Questions[0].Path, SCRIPT_B_PATH);
    EXPECT_FALSE(Questions[0].Save);
    EXPECT_EQ(list.Path().toStdString(), SCRIPT_B_PATH);

    ChosenFile = MINIMAL_PATH;  // no information export
    Child<QPushButton>(*dialog, "SL2")->click();
    Settle(*dialog);
    // A library without the self-description export is refused, and its path and field are
    // emptied. Player 2 stays a computer, and the labels keep the last library read.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{std::string("Библиотека ") + MINIMAL_PATH +
                                                       " не содержит алгоритм игры компьютера"});
    EXPECT_TRUE(list.Path().isEmpty());
    EXPECT_TRUE(FieldText(*dialog, "PE2").empty());
    EXPECT_TRUE(Child<QRadioButton>(*dialog, "RB22")->isChecked());
    EXPECT_EQ(LabelText(*dialog, "L7"), "Автор - Script");  // the last library read

    // Missing, or not a regular file: a FIFO would block the loader for good.
    std::vector<std::string> unloadable{Folder + "missing.so"};
#if !defined(_WIN32)
    // A FIFO with mode 0600 and a folder, both named like libraries.
    ASSERT_EQ(mkfifo((Folder + "fifo.so").c_str(), 0600), 0);
    ASSERT_TRUE(QDir(QString::fromStdString(Folder)).mkdir("folder.so"));
    unloadable.push_back(Folder + "fifo.so");
    unloadable.push_back(Folder + "folder.so");
#endif
    // Each one gives the same load failure, naming the file.
    for (const std::string& file : unloadable) {
        Messages.clear();
        ChosenFile = file;
        Child<QPushButton>(*dialog, "SL2")->click();
        Settle(*dialog);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Не удалось загрузить библиотеку " + file});
    }

    // The emptied path stops "Сохранить" until another library is chosen.
    Messages.clear();
    Save(*dialog);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Не выбрана библиотека с алгоритмом"});
    // A real library fills the path, the field and the labels, with difficulty 6 and its author.
    ChosenFile = TREESCAN_MODULE_PATH;
    Child<QPushButton>(*dialog, "SL2")->click();
    Settle(*dialog);
    EXPECT_EQ(list.Path().toStdString(), TREESCAN_MODULE_PATH);
    EXPECT_EQ(FieldText(*dialog, "PE2"), Title("Vestrin", TREESCAN_MODULE_PATH));
    EXPECT_EQ(LabelText(*dialog, "L6"), "Сложность (максимально 10) - 6");
    EXPECT_EQ(LabelText(*dialog, "L7"), "Автор - Vestrin");
}

TEST_F(PlayerDialog, ClearThenCancelLeavesRecordAndFileUntouched) {
    WriteSettings(false, SCRIPT_A_PATH, true, "", 1234);
    auto dialog = OpenPlayers();
    const Settings record = Game->Settings();
    const BoardBlock block = Game->BoardBlock();
    const std::string file = FileBytes(Folder + "sv.dat");

    // The first clear is answered No and keeps the path.
    Answers = {MessageAnswer::No};
    dialog->CLBClick();
    EXPECT_EQ(List(*dialog, "PL1").Path().toStdString(), SCRIPT_A_PATH);

    // Answers is now empty, so this clear gets Yes. Player 1 becomes a person with no path, and
    // player 2 a computer on DefaultPluginPath. The delay returns to 400, CB1 is checked and the
    // swatches take their defaults, while the labels keep the old author.
    dialog->CLBClick();  // Yes
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[1].Text, "Вы действительно хотите очистить настройки?");
    EXPECT_EQ(Messages[1].Caption, "Вопрос");
    EXPECT_EQ(Messages[1].Buttons, MessageButtons::YesNo);
    EXPECT_TRUE(Child<QRadioButton>(*dialog, "RB11")->isChecked());
    EXPECT_TRUE(List(*dialog, "PL1").Path().isEmpty());
    EXPECT_TRUE(Child<QRadioButton>(*dialog, "RB22")->isChecked());
    EXPECT_EQ(List(*dialog, "PL2").Path().toStdString(), DefaultPluginPath(Folder));
    EXPECT_EQ(Child<QLineEdit>(*dialog, "ES")->text().toStdString(), "400");
    EXPECT_TRUE(Child<QCheckBox>(*dialog, "CB1")->isChecked());
    EXPECT_EQ(dialog->SwatchColour(1), 0x80000018u);
    EXPECT_EQ(dialog->SwatchColour(3), 0x00008000u);
    EXPECT_EQ(LabelText(*dialog, "L2"), "Автор - Script");  // not refreshed

    // Clicking CB rejects the dialog: record and file stay as before, and nothing is applied.
    Child<QPushButton>(*dialog, "CB")->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(Game->Settings().LibraryPath, record.LibraryPath);
    EXPECT_EQ(Game->Settings().MoveDelay, 1234);
    EXPECT_EQ(Game->Settings().BoardColour, record.BoardColour);
    EXPECT_EQ(Game->Settings().FreeSpaceColour, record.FreeSpaceColour);
    EXPECT_EQ(Game->BoardBlock().Player1IsHuman, block.Player1IsHuman);
    EXPECT_EQ(Game->BoardBlock().Player2IsHuman, block.Player2IsHuman);
    EXPECT_EQ(Colours.Applies, 0);
    EXPECT_EQ(FileBytes(Folder + "sv.dat"), file);
}

QColor FrameColour(TSF& dialog, const char* name) {
    // A frame's colour is the Window role of its palette.
    return Child<QWidget>(dialog, name)->palette().color(QPalette::Window);
}

void MoveOver(QWidget* widget) {
    // A buttonless mouse move at (5, 5) inside the widget, with the global position mapped from
    // it.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

TEST_F(PlayerDialog, SwatchFramesFollowTheMouseAndColoursWaitForSave) {
    WriteSettings(true, "", true, "", 400);
    auto dialog = OpenPlayers();
    // The hover colour is a value with red in the lowest byte, split by shifts: 0x00030201 would
    // give red 1, green 2, blue 3.
    const QColor hover(int(dialog->CurrentHoverColour() & 0xFF), int(dialog->CurrentHoverColour() >> 8 & 0xFF),
                       int(dialog->CurrentHoverColour() >> 16 & 0xFF));
    // Hovering S1 lights frame P1. Moving to S2 passes the colour to P2 and turns P1 black again,
    // and over GB3 no frame is lit.
    MoveOver(Child<QWidget>(*dialog, "S1"));
    EXPECT_EQ(FrameColour(*dialog, "P1"), hover);
    MoveOver(Child<QWidget>(*dialog, "S2"));
    EXPECT_EQ(FrameColour(*dialog, "P1"), QColor(Qt::black));
    EXPECT_EQ(FrameColour(*dialog, "P2"), hover);
    MoveOver(Child<QWidget>(*dialog, "GB3"));
    for (const char* frame : {"P1", "P2", "P3", "P4", "P5", "P6"})
        EXPECT_EQ(FrameColour(*dialog, frame), QColor(Qt::black)) << frame;

    const std::uint32_t before = Game->Settings().BoardColour;
    ChosenColour = QColor(1, 2, 3);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    // A right-button press on S3 opens the chooser.
    QApplication::sendEvent(Child<QWidget>(*dialog, "S3"), &press);
    // The chooser's QColor(1, 2, 3) is kept red-lowest as 0x00030201, in the dialog only.
    EXPECT_EQ(dialog->SwatchColour(3), 0x00030201u);
    EXPECT_EQ(Game->Settings().BoardColour, before);
    ChosenColour = std::nullopt;  // cancelled: nothing changes
    QApplication::sendEvent(Child<QWidget>(*dialog, "S3"), &press);
    EXPECT_EQ(dialog->SwatchColour(3), 0x00030201u);

    // Save puts the colour into the record and applies it.
    Save(*dialog);
    EXPECT_EQ(Game->Settings().BoardColour, 0x00030201u);
    EXPECT_EQ(Colours.AppliedBoard, 0x00030201u);
}

TEST_F(PlayerDialog, SwatchesTakeTheirTurnInTheTabOrderAndSpaceOpensTheChooser) {
    WriteSettings(true, "", true, "", 400);
    auto dialog = OpenPlayers();
    // The controls of the first page that Tab reaches, in order.
    std::vector<std::string> reached;
    QWidget* page = Child<QWidget>(*dialog, "GB3")->parentWidget();
    // Walks the focus chain once around, at most 50 steps, keeping the page's Tab-focusable
    // controls.
    for (QWidget* w = page->nextInFocusChain(); w != page && reached.size() < 50; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            reached.push_back(w->objectName().toStdString());
    EXPECT_EQ(reached, (std::vector<std::string>{"S1", "S2", "S3", "S4", "S5", "S6", "ES", "CB1"}));

    ChosenColour = QColor(1, 2, 3);
    // Space on a swatch opens the chooser, as a press does.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(Child<QWidget>(*dialog, "S5"), &space);
    EXPECT_EQ(dialog->SwatchColour(5), 0x00030201u);
}

// The players found beside the program, as the list offers them.
TEST_F(PlayerDialog, ListOffersThePlayersFoundAndPickingOnePutsItsPath) {
    const std::string suffix = SharedLibrarySuffix;
    const std::string script = Folder + "ScriptA" + suffix, minimal = Folder + "Minimal" + suffix;
    // Two libraries go beside the program, but only ScriptA is offered.
    std::filesystem::copy_file(SCRIPT_A_PATH, script);
    std::filesystem::copy_file(MINIMAL_PATH, minimal);  // no self-description: not offered
    WriteSettings(true, "", false, SCRIPT_B_PATH, 400);
    auto dialog = OpenPlayers();
    auto* list = Child<TPlayerList>(*dialog, "PL2");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->itemText(0).toStdString(), "Script — ScriptA" + suffix);
    // The players found leave the library read from the settings in place.
    EXPECT_EQ(list->Path().toStdString(), SCRIPT_B_PATH);
    EXPECT_EQ(FieldText(*dialog, "PE2"), Title("Script", SCRIPT_B_PATH));

    // Emitting activated stands for picking the first item.
    Q_EMIT list->activated(0);
    EXPECT_EQ(list->Path().toStdString(), script);
    EXPECT_EQ(FieldText(*dialog, "PE2"), "Script — ScriptA" + suffix);
    EXPECT_EQ(list->toolTip().toStdString(), script);
    EXPECT_EQ(LabelText(*dialog, "L7"), "Автор - Script");
    // Save stores the picked path without a message.
    Save(*dialog);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Game->Settings().LibraryPath[1], script);
}

TEST_F(PlayerDialog, TypedPathIsReadAndCheckedLikeAChosenOne) {
    WriteSettings(true, "", false, SCRIPT_B_PATH, 400);
    auto dialog = OpenPlayers();
    QLineEdit* path = Child<QLineEdit>(*dialog, "PE2");
    EXPECT_FALSE(path->isReadOnly());
    // Replaces the whole text by typing it key by key.
    const auto type = [path](const std::string& text) {
        path->selectAll();
        QTest::keyClicks(path, QString::fromStdString(text));
    };
    type(SCRIPT_A_PATH);
    // Typing sets the path at once; editingFinished reads the library, and the field then shows
    // its title.
    EXPECT_EQ(List(*dialog, "PL2").Path().toStdString(), SCRIPT_A_PATH);
    Q_EMIT path->editingFinished();
    Settle(*dialog);
    EXPECT_EQ(LabelText(*dialog, "L7"), "Автор - Script");
    EXPECT_EQ(path->text().toStdString(), Title("Script", SCRIPT_A_PATH));
    // Typed and saved at once: "Сохранить" reads the library itself.
    type(MINIMAL_PATH);
    // Save reads the typed library itself and refuses it with the same message that browsing
    // gives.
    Save(*dialog);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{std::string("Библиотека ") + MINIMAL_PATH +
                                                       " не содержит алгоритм игры компьютера"});
    EXPECT_NE(dialog->result(), QDialog::Accepted);
}

// A library that never answers its self-description: the dialog opens,
// answers and closes at once, and the other players are listed meanwhile.
TEST_F(PlayerDialog, HangingLibraryNeverHoldsTheDialog) {
    const std::string release = Folder + "release";
    // Names the file whose later writing releases the hanging library.
    setenv("FLIPFIELD_TEST_RELEASE", release.c_str(), 1);
    const std::string hanging = Folder + "Hanging" + SharedLibrarySuffix;
    std::filesystem::copy_file(HANGING_PATH, hanging);
    std::filesystem::copy_file(SCRIPT_A_PATH, Folder + "ScriptA" + SharedLibrarySuffix);
    WriteSettings(true, "", false, hanging, 400);

    // Closed while the library still hangs: nothing waits for it.
    auto early = std::make_unique<TSF>(nullptr, *Game, Messenger, Colours);
    early->FormShow();
    // The dialog is destroyed while its query is still out.
    EXPECT_GT(early->PendingQueries(), 0);
    early.reset();

    auto dialog = std::make_unique<TSF>(nullptr, *Game, Messenger, Colours);
    dialog->FormShow();
    // While the library hangs, player 2's author label stays empty.
    EXPECT_EQ(LabelText(*dialog, "L7"), "Автор - ");
    // ScriptA answers and is listed while the hanging one still waits.
    ASSERT_TRUE(WaitUntil([&] { return dialog->PlayerListModel().rowCount() == 1; }));
    EXPECT_GT(dialog->PendingQueries(), 0);
    // The dialog works meanwhile.
    Child<QLineEdit>(*dialog, "ES")->setText("900");
    Child<QRadioButton>(*dialog, "RB21")->setChecked(true);
    dialog->SBClick();  // two persons: no library to ask
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Game->Settings().MoveDelay, 900);

    // Writing the release file lets the library answer.
    std::ofstream(release) << "go";
    ASSERT_TRUE(WaitUntil([&] { return dialog->PendingQueries() == 0; }));
    // Once it answers it is listed; it was never shown in the labels of a
    // dialog that had already ended.
    EXPECT_EQ(dialog->PlayerListModel().rowCount(), 2);
    EXPECT_EQ(LabelText(*dialog, "L7"), "Автор - ");
    EXPECT_TRUE(Messages.empty());
}

TEST_F(PlayerDialog, FieldsAreNamedForScreenReaders) {
    WriteSettings(true, "", false, SCRIPT_B_PATH, 400);
    auto dialog = OpenPlayers();
    const std::string none = "Путь к библиотеке с алгоритмом работы компьютера";
    const struct {
        const char* Control;
        const char* Name;
        std::string Value, Description;  // Value checked when not empty
    } cases[] = {
        {"S1", "Цвет свободного пространства", "", "Пробел: выбрать цвет"},
        {"S6", "Цвет строки состояния", "", "Пробел: выбрать цвет"},
        {"ES", "Задержка перед передачей хода (мсек.)", "400", "Введите сюда задержку времени, перед передачей хода"},
        {"GB1", "Игрок 1", "", ""},
        {"GB2", "Игрок 2", "", ""},
        // The library fields by their purpose, the player as the value,
        // the path as the description (none chosen: what goes there).
        {"PL1", "Библиотека игрока 1", "", none},
        {"PE1", "Библиотека игрока 1", "", none},
        {"PL2", "Библиотека игрока 2", Title("Script", SCRIPT_B_PATH), SCRIPT_B_PATH},
        {"PE2", "Библиотека игрока 2", Title("Script", SCRIPT_B_PATH), SCRIPT_B_PATH},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Control);
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(Child<QWidget>(*dialog, test.Control));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->text(QAccessible::Name).toStdString(), test.Name);
        EXPECT_EQ(control->text(QAccessible::Description).toStdString(), test.Description);
        // Value is compared only where the table gives one.
        if (!test.Value.empty()) {
            EXPECT_EQ(control->text(QAccessible::Value).toStdString(), test.Value);
        }
    }
    // The field's list and text field stay reachable below it.
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(Child<QWidget>(*dialog, "PL2"));
    // PL2 is a combo box with two accessible children, the second being PE2's line edit.
    EXPECT_EQ(field->role(), QAccessible::ComboBox);
    ASSERT_EQ(field->childCount(), 2);
    EXPECT_EQ(field->child(1)->object(), Child<QLineEdit>(*dialog, "PE2"));
    EXPECT_EQ(field->indexOfChild(field->child(0)), 0);
}

// The controls of the players page that Tab reaches, in order, as Qt picks
// them: focusable by Tab, enabled, shown, not standing in for another.
std::vector<std::string> TabStops(TSF& dialog) {
    std::vector<std::string> reached;
    QWidget* page = Child<QWidget>(dialog, "GB1")->parentWidget();
    // At most 50 steps around the focus chain; disabled controls and those with a focus proxy are
    // skipped.
    for (QWidget* w = page->nextInFocusChain(); w != page && reached.size() < 50; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->focusProxy())
            reached.push_back(w->objectName().toStdString());
    return reached;
}

TEST_F(PlayerDialog, TabEntersEachPlayersButtonsOnTheCheckedOne) {
    // Player 2's checked button is the second: Tab used to land on the first.
    WriteSettings(true, "", false, SCRIPT_B_PATH, 400);
    auto dialog = OpenPlayers();
    // Player 1 is a person, so its library controls are disabled and skipped; player 2 is a
    // computer, so Tab lands on RB22.
    EXPECT_EQ(TabStops(*dialog), (std::vector<std::string>{"RB11", "RB22", "PL2", "SL2"}));
    // Checked by the user or by the dialog: Tab follows.
    Child<QRadioButton>(*dialog, "RB21")->click();
    // After these clicks player 1 is a computer and player 2 a person: Tab enters at RB12, passes
    // PL1 and SL1, then reaches RB21.
    Child<QRadioButton>(*dialog, "RB12")->click();
    EXPECT_EQ(TabStops(*dialog), (std::vector<std::string>{"RB12", "PL1", "SL1", "RB21"}));
    Answers = {MessageAnswer::Yes};
    // A clear answered Yes resets the buttons, and Tab follows them back.
    dialog->CLBClick();
    EXPECT_EQ(TabStops(*dialog), (std::vector<std::string>{"RB11", "RB22", "PL2", "SL2"}));
}

TEST(StockDialogs, SpeakRussianAndCaptionsStayAsGiven) {
    QFileDialog files(nullptr, "Введите имя файла для сохранения игры");
    // Qt's own file dialog rather than the platform's, in save mode.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    auto* buttons = files.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    std::vector<std::string> texts;
    for (QAbstractButton* button : buttons->buttons())
        texts.push_back(button->text().remove('&').toStdString());
    std::sort(texts.begin(), texts.end());
    // The stock buttons must read in Russian.
    EXPECT_EQ(texts, (std::vector<std::string>{"Отмена", "Сохранить"}));
    // A display name would be added to every caption by the window system:
    // "Ошибка" would read "Ошибка — Реверси".
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

}  // namespace
