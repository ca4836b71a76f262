#pragma once
// "Анализатор": which library analyses positions. The default (the
// strongest Ironwood beside the program, looked for anew at every start of
// the analysis) or a library chosen from the installed players or by "...".
// "Сохранить" first asks the library, off the window thread, whether it can
// analyse; one that cannot is named in a box and the choice is not kept (the
// dialog stays open). A kept choice goes to "analysis.dat" and a running
// analysis switches to it at once.
//
// Controls by object name: "DefaultAnalyser" and "ChosenAnalyser" (the two
// radio buttons), "AnalyserList" (the players found, the path chosen),
// "AnalyserBrowse", "AnalyserSave", "AnalyserCancel".

#include "ui/FormDialog.h"

class QRadioButton;
class TGameController;
class TLibraryQueries;
class TMessenger;
class TPlayerList;
class TPlayerListModel;

class TAnalyserSelect : public TFormDialog {
public:
    TAnalyserSelect(QWidget* parent, TGameController& game, TMessenger& messenger);

    // "Сохранить"; the check of a chosen library answers later.
    void SaveClick();
    void BrowseClick();
    // Questions to libraries whose answers have not come yet (tests wait).
    int PendingQueries() const;

protected:
    // The choice "analysis.dat" keeps, and the players found.
    void OnFormShow() override;
    void done(int result) override;

private:
    void FindPlayers();

    TGameController& Game;
    TMessenger& Messenger;
    TLibraryQueries* Queries = nullptr;
    TPlayerListModel* Found = nullptr;
    QRadioButton* Default = nullptr;
    QRadioButton* Chosen = nullptr;
    TPlayerList* List = nullptr;
    bool Checking = false;  // a library is being asked whether it can analyse
    bool Closed = false;
};
