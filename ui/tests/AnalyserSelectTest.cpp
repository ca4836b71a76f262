// "Анализатор…": the library chosen from the players found or by "...",
// asked off the window thread whether it can analyse before it is kept.

#include "platform/SharedLibrary.h"
#include "ui/AnalyserSelect.h"
#include "ui/PlayerList.h"
#include "ui/tests/DialogFixture.h"

#include <QRadioButton>

#include <filesystem>

namespace {

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Opens the analyser dialog and waits for its library queries, which run off the window thread, to
// finish before each check.
class AnalyserChoice : public DialogFixture {
protected:
    std::unique_ptr<TAnalyserSelect> Open() {
        auto dialog = std::make_unique<TAnalyserSelect>(nullptr, *Game, Messenger);
        // The dialog is never shown, so FormShow is called directly to fill it.
        dialog->FormShow();
        Settle(*dialog);
        return dialog;
    }
    static void Settle(TAnalyserSelect& dialog) {
        // A timeout is reported but the test goes on, so later checks still run.
        EXPECT_TRUE(WaitUntil([&] { return dialog.PendingQueries() == 0; })) << "a library never answered";
    }
    static void Save(TAnalyserSelect& dialog) {
        // Saving starts a query of the chosen library, so its messages and result are checked only
        // after Settle.
        dialog.SaveClick();
        Settle(dialog);
    }
    static bool DefaultChecked(QWidget& dialog) { return Child<QRadioButton>(dialog, "DefaultAnalyser")->isChecked(); }
    static TPlayerList& List(QWidget& dialog) { return *Child<TPlayerList>(dialog, "AnalyserList"); }
};

TEST_F(AnalyserChoice, ALibraryThatCannotAnalyseIsNamedAndNotKept) {
    // Treescan beside the program: the list offers it, as the players dialog does.
    const std::string treescan = Folder + FileName(TREESCAN_MODULE_PATH);
    std::filesystem::copy_file(TREESCAN_MODULE_PATH, treescan);
    auto dialog = Open();
    EXPECT_TRUE(DefaultChecked(*dialog));
    const int row = static_cast<TPlayerListModel*>(List(*dialog).model())->RowOf(QString::fromStdString(treescan));
    ASSERT_GE(row, 0);
    // Emitting activated picks the row as a user activation would.
    Q_EMIT List(*dialog).activated(row);
    EXPECT_EQ(List(*dialog).Path().toStdString(), treescan);
    EXPECT_FALSE(DefaultChecked(*dialog));
    Save(*dialog);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Библиотека " + FileName(treescan) +
                                                       " не умеет анализировать позицию. Выбор не сохранён"});
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    // A refused choice writes no settings file.
    EXPECT_FALSE(std::filesystem::exists(Folder + AnalysisSettingsFileName));

    // One that is no library at all, by "...".
    Messages.clear();
    std::ofstream(Folder + "Text" + SharedLibrarySuffix) << "not a library";
    ChosenFile = Folder + "Text" + SharedLibrarySuffix;
    dialog->BrowseClick();
    Save(*dialog);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Не удалось загрузить библиотеку Text" +
                                                       std::string(SharedLibrarySuffix) + ". Выбор не сохранён"});
    // After two refusals the controller still has no chosen library.
    EXPECT_EQ(Game->ChosenAnalysisLibrary(), "");

    // One with AnalysePosition is kept.
    Messages.clear();
    ChosenFile = FAULTY_PATH;
    dialog->BrowseClick();
    Save(*dialog);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Game->ChosenAnalysisLibrary(), FAULTY_PATH);
}

TEST_F(AnalyserChoice, OpensOnTheKeptChoiceAndKeepsTheDefaultAsAnEmptyPath) {
    ASSERT_TRUE(Game->ChooseAnalysisLibrary(FAULTY_PATH));
    auto dialog = Open();
    EXPECT_FALSE(DefaultChecked(*dialog));
    EXPECT_EQ(List(*dialog).Path().toStdString(), FAULTY_PATH);
    Child<QRadioButton>(*dialog, "DefaultAnalyser")->setChecked(true);
    Save(*dialog);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The "?" is overwritten only if loading reads the file, so an empty path afterwards shows
    // that the default was stored as an empty path.
    AnalysisSettings stored{"?"};
    ASSERT_TRUE(LoadAnalysisSettings(Game->DataFolder(), stored));
    EXPECT_EQ(stored.LibraryPath, "");
    // Nothing chosen is said so, and nothing is asked.
    auto again = Open();
    // After the default is kept, the list has no path, so choosing ChosenAnalyser has nothing to
    // query and gives only the message.
    Child<QRadioButton>(*again, "ChosenAnalyser")->setChecked(true);
    Save(*again);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Не выбрана библиотека для анализа позиции"});
}

}  // namespace
