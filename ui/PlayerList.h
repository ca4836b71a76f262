#pragma once
// The library field of the players dialog: an editable list. It shows the
// chosen player by its title ("Ironwood, уровень 3 — Ironwood3.so", as the
// list writes it) once the library has described itself, and keeps the
// library's path, which is what the settings store; the path is the field's
// tooltip and its description for screen readers, which name the field by
// its purpose. A path can also be typed or put there by "..."; the list
// offers the computer players found beside the program and in the user's
// players folder.

#include "host/PlayerCatalogue.h"

#include <QComboBox>
#include <QStandardItemModel>

class QAccessibleInterface;

// The players found so far, in the order the catalogue lists their files;
// shared by both sides' fields. A line shows the title.
class TPlayerListModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;

    // order: the file's place in the catalogue, which answers in any order.
    void Add(const TCataloguedPlayer& player, int order);
    const TCataloguedPlayer* Player(int row) const;
    // The row of the player whose library lies at path; -1: none.
    int RowOf(const QString& path) const;

private:
    std::vector<std::pair<int, TCataloguedPlayer>> Players;  // sorted by order
};

class TPlayerList : public QComboBox {
    Q_OBJECT
public:
    TPlayerList(QWidget* parent, TPlayerListModel& model);

    // The chosen library's path; empty: none.
    QString Path() const { return Chosen; }
    // A path chosen elsewhere (the settings, "...", "Очистить"): shown by the
    // title of a player found there, else as it is until ShowTitle.
    void SetPath(const QString& path);
    // The library at Path() described itself: the field shows title.
    void ShowTitle(const QString& title);

Q_SIGNALS:
    // A player was picked from the list (its path is chosen already).
    void PlayerPicked(int row);

private:
    void Describe();

    QString Chosen;
};

// For QAccessible::installFactory: the field, null for anything else.
QAccessibleInterface* PlayerListAccessibleFactory(const QString& className, QObject* object);

// The title of the library at path that described itself as information.
QString PlayerTitleOf(const QString& path, const TLibraryInformation& information);
