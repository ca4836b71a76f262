// The players dialog's side that asks libraries: the self-descriptions, the
// list of players found and the checks of "Сохранить". Every question runs
// off the window thread (TLibraryQueries); the answers come back as queued
// calls, so a library that hangs never freezes the dialog.

#include "game/GameController.h"
#include "host/LibraryInformation.h"
#include "host/PlayerCatalogue.h"
#include "platform/SharedLibrary.h"
#include "ui/ColourTarget.h"
#include "ui/LibraryQueries.h"
#include "ui/Messenger.h"
#include "ui/PathNames.h"
#include "ui/PlayerList.h"
#include "ui/PlayerSelect.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <optional>
#include <utility>
#include <vector>

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// The message for a library that did not describe itself; empty for one that
// did. A library that crashed or hung while asked is named with what
// happened (reason); any other answer counts as no self-description.
std::string RefusalText(LibraryQuery answer, const std::string& shown, const std::string& reason) {
    switch (answer) {
    case LibraryQuery::Read: return {};
    case LibraryQuery::NotLoadable: return "Не удалось загрузить библиотеку " + shown;
    case LibraryQuery::Crashed:
    case LibraryQuery::Hung:
        if (!reason.empty())
            return reason;
        break;
    case LibraryQuery::NoInformation: break;
    }
    return "Библиотека " + shown + " не содержит алгоритм игры компьютера";
}

// Why the library at path cannot be saved as a player: it does not load,
// does not describe itself or cannot play. Empty when it can. Runs the
// library's code.
std::string RefusedLibrary(const std::string& path, const std::string& shown) {
    // What playing needs comes first: it names the missing functions.
    if (std::string why = CannotPlayMessage(path, shown); !why.empty())
        return why;
    TLibraryInformation information;
    std::string reason;
    const LibraryQuery answer = QueryLibraryInformation(path, information, &reason);
    return RefusalText(answer, shown, reason);
}

}  // namespace

void TSF::FindPlayers() {
    Queries->FindPlayers(PlayerFolders(Game.ProgramFolder()),
                         [this](const TCataloguedPlayer& player, int order) { Found->Add(player, order); });
}

int TSF::PendingQueries() const { return Queries->Pending(); }

void TSF::done(int result) {
    // Answers that come after the dialog has ended change nothing.
    Closed = true;
    TFormDialog::done(result);
}

void TSF::BrowseClick(int index) {
    TSide& side = Sides[index];
    TFileQuestion question;
    question.Title = "Выберите библиотеку с алгоритмом";
    question.Filter = std::string("Библиотека с алгоритмом (*") + SharedLibrarySuffix + ")";
    question.DefaultSuffix = SharedLibrarySuffix + 1;
    question.Path = PathBytes(side.List->Path());
    const auto chosen = Messenger.ChooseFile(this, question);
    if (!chosen)
        return;
    const QString path = PathText(*chosen);
    side.List->SetPath(path);
    QueryLibraryInformation(path, index);
}

void TSF::QueryLibraryInformation(const QString& path, int index) {
    // The labels keep the last library read until this one answers.
    const int asked = ++Asked[index];
    Sides[index].Path->setProperty("Read", path);
    struct TAnswer {
        LibraryQuery Query;
        TLibraryInformation Information;
        std::string Reason;
    };
    Queries->Run<TAnswer>(
        [bytes = PathBytes(path)] {
            TAnswer answer;
            answer.Query = ::QueryLibraryInformation(bytes, answer.Information, &answer.Reason);
            return answer;
        },
        [this, path, index, asked](const TAnswer& answer) {
            if (Closed || asked != Asked[index])
                return;  // another library was chosen meanwhile
            TPlayerList& list = *Sides[index].List;
            if (answer.Query == LibraryQuery::Read) {
                ShowInformation(index, answer.Information);
                if (list.Path() == path)  // not typed over meanwhile
                    list.ShowTitle(PlayerTitleOf(path, answer.Information));
                return;
            }
            // Emptied before the message, which the user may take a while to read.
            if (list.Path() == path)
                list.SetPath(QString());
            Sides[index].Path->setProperty("Read", QString());
            Messenger.Error(this, RefusalText(answer.Query, path.toStdString(), answer.Reason));
        });
}

void TSF::ShowInformation(int index, const TLibraryInformation& information) {
    const QString values[5] = {QString::number(information.Level), QString::fromStdString(information.Author),
                               QString::fromStdString(information.Date), QString::fromStdString(information.Version),
                               QString::number(information.Build)};
    for (int k = 0; k < 5; ++k)
        Sides[index].Information[k]->setText(Text(InformationCaptions[k]) + values[k]);
}

void TSF::SBClick() {
    const QString paths[2] = {Sides[0].List->Path(), Sides[1].List->Path()};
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
    if (Saving)
        return;  // the checks of an earlier press still run
    // Whether each computer's library loads and can play is asked of the
    // library itself: off the window thread. The dialog stays usable meanwhile.
    std::vector<std::pair<std::string, std::string>> libraries;
    for (int index = 0; index < 2; ++index)
        if (IsComputer(index))
            libraries.emplace_back(PathBytes(paths[index]), paths[index].toStdString());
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
    if (libraries.empty()) {
        SaveChoice(choice);  // no library to ask
        return;
    }
    Saving = true;
    Queries->Run<std::string>(
        [libraries] {
            for (const auto& [path, shown] : libraries)
                if (std::string why = RefusedLibrary(path, shown); !why.empty())
                    return why;
            return std::string();
        },
        [this, choice](const std::string& why) {
            Saving = false;
            if (Closed)
                return;
            if (!why.empty()) {
                Messenger.Error(this, why);
                return;
            }
            SaveChoice(choice);
        });
}

void TSF::SaveChoice(const TSettingsChoice& choice) {
    Game.ChangeSettings(choice);
    Window.ApplyColours();
    if (!Game.SaveSettingsNow()) {
        Messenger.Error(this, "Не удалось сохранить настройки");
        return;
    }
    accept();
}

