/*
 * Dialog that picks the library that analyses positions: the default, or one picked from the list,
 * typed in, or browsed for. On show it reads the game controller's current choice, sets the radio
 * buttons and path, and starts a background search of the player folders whose results fill the
 * Found model. Save stores the default at once. A chosen path is first checked through Queries and
 * stored only when the check gives no reason against it. Checking blocks overlapping checks, and
 * Closed keeps a late answer from acting on a dialog that is already done.
 */
#include "ui/AnalyserSelect.h"

#include "game/GameController.h"
#include "host/LibraryInformation.h"
#include "host/PlayerCatalogue.h"
#include "platform/SharedLibrary.h"
#include "ui/LibraryQueries.h"
#include "ui/Messenger.h"
#include "ui/PathNames.h"
#include "ui/PlayerList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>
#include <string>
#include <vector>

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// Queries and Found have the dialog as parent, so they are destroyed with it.
TAnalyserSelect::TAnalyserSelect(QWidget* parent, TGameController& game, TMessenger& messenger)
    : TFormDialog(parent, ShowTiming::OnScreen), Game(game), Messenger(messenger),
      Queries(new TLibraryQueries(this)), Found(new TPlayerListModel(this)) {
    setWindowTitle(Text("Анализатор"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* caption = new QLabel(Text("Библиотека, которая анализирует позицию:"), this);
    Default = new QRadioButton(Text("По умолчанию (сильнейший Ironwood рядом с программой)"), this);
    Default->setObjectName("DefaultAnalyser");
    Chosen = new QRadioButton(Text("Библиотека:"), this);
    Chosen->setObjectName("ChosenAnalyser");
    List = new TPlayerList(this, *Found);
    List->setObjectName("AnalyserList");
    List->setAccessibleName(Text("Библиотека для анализа позиции"));
    auto* browse = new QPushButton(Text("..."), this);
    browse->setObjectName("AnalyserBrowse");
    browse->setAutoDefault(false);
    browse->setToolTip(Text("Обзор..."));
    browse->setAccessibleName(Text("Обзор"));
    browse->setFixedWidth(browse->sizeHint().height() + 4);
    connect(browse, &QPushButton::clicked, this, &TAnalyserSelect::BrowseClick);
    // A library picked or typed is the choice: its button follows.
    connect(List, &TPlayerList::PlayerPicked, this, [this] { Chosen->setChecked(true); });
    // Changes of the edit text while the list lacks focus, such as SetPath calls from code, leave
    // the radio buttons alone.
    connect(List, &QComboBox::editTextChanged, this, [this] {
        if (List->hasFocus())
            Chosen->setChecked(true);
    });

    auto* save = new QPushButton(Text("Сохранить"), this);
    save->setObjectName("AnalyserSave");
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, &TAnalyserSelect::SaveClick);
    auto* cancel = new QPushButton(Text("Отмена"), this);
    cancel->setObjectName("AnalyserCancel");
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* path = new QHBoxLayout;
    path->addSpacing(20);
    path->addWidget(List, 1);
    path->addWidget(browse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(Default);
    layout->addWidget(Chosen);
    layout->addLayout(path);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // The dialog takes the layout's size hint as a fixed size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Only a starting state; OnFormShow sets the buttons from the saved choice.
    Default->setChecked(true);
}

void TAnalyserSelect::OnFormShow() {
    // An empty saved path means the default analyser.
    const QString chosen = PathText(Game.ChosenAnalysisLibrary());
    (chosen.isEmpty() ? Default : Chosen)->setChecked(true);
    List->SetPath(chosen);
    FindPlayers();
}

void TAnalyserSelect::FindPlayers() {
    // The callback runs once per player found. When a found path matches the list's path, the same
    // path is set again so the list can show it by title; this is skipped while the user edits the
    // list, so typed text is not replaced.
    Queries->FindPlayers(PlayerFolders(Game.ProgramFolder()), [this](const TCataloguedPlayer& player, int order) {
        Found->Add(player, order);
        // The chosen library found: shown by its title.
        if (List->Path() == PathText(player.Path) && !List->hasFocus())
            List->SetPath(List->Path());
    });
}

int TAnalyserSelect::PendingQueries() const { return Queries->Pending(); }

// Closed is set before the base closes the dialog, so a check still running returns early when its
// answer comes.
void TAnalyserSelect::done(int result) {
    Closed = true;
    TFormDialog::done(result);
}

void TAnalyserSelect::BrowseClick() {
    TFileQuestion question;
    question.Title = "Выберите библиотеку для анализа позиции";
    question.Filter = "Библиотека с алгоритмом (*";
    question.Filter += SharedLibrarySuffix;
    question.Filter += ")";
    // Pointer arithmetic: the default suffix is the library suffix without its first character.
    question.DefaultSuffix = SharedLibrarySuffix + 1;
    question.Path = PathBytes(List->Path());
    // Only a returned path changes the list; cancelling the question leaves everything as it was.
    if (const auto chosen = Messenger.ChooseFile(this, question)) {
        List->SetPath(PathText(*chosen));
        Chosen->setChecked(true);
    }
}

void TAnalyserSelect::SaveClick() {
    if (Checking)
        return;  // the check of an earlier press still runs
    // A failed save shows an error and leaves the dialog open; a successful one accepts. The
    // default is stored as an empty path.
    const auto keep = [this](const std::string& path) {
        if (!Game.ChooseAnalysisLibrary(path)) {
            Messenger.Error(this, "Не удалось сохранить настройки анализа в файл analysis.dat");
            return;
        }
        accept();
    };
    if (Default->isChecked()) {
        keep({});
        return;
    }
    const std::string path = PathBytes(List->Path());
    if (path.empty()) {
        Messenger.Error(this, "Не выбрана библиотека для анализа позиции");
        return;
    }
    // Asking loads the library: in a process of its own, from a thread.
    Checking = true;
    // The work captures only the path, by value, and does not touch the dialog. In the reply,
    // Checking is cleared before the Closed test, so it is reset even after the dialog has gone.
    // An empty reason means the library can analyse; any other reason is shown and nothing is
    // saved.
    Queries->Run<std::string>([path] { return CannotAnalyseMessage(path); },
                              [this, path, keep](const std::string& why) {
                                  Checking = false;
                                  if (Closed)
                                      return;
                                  if (!why.empty()) {
                                      Messenger.Error(this, why + ". Выбор не сохранён");
                                      return;
                                  }
                                  keep(path);
                              });
}
