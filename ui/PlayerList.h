#pragma once
// The library field of the players dialog: an editable list. The path can be
// typed or put there by "..."; the list offers the computer players found
// beside the program and in the user's players folder, each shown by its
// self-description with the file name beside it. Picking one puts its path
// in the field: the settings keep paths, as ever.

#include "host/PlayerCatalogue.h"

#include <QComboBox>
#include <QStandardItemModel>

// The players found so far, in the order the catalogue lists their files;
// shared by both sides' fields. A line shows the title; the field, which
// edits the line's path, gets the path.
class TPlayerListModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;

    // order: the file's place in the catalogue, which answers in any order.
    void Add(const TCataloguedPlayer& player, int order);
    const TCataloguedPlayer* Player(int row) const;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<std::pair<int, TCataloguedPlayer>> Players;  // sorted by order
};

class TPlayerList : public QComboBox {
    Q_OBJECT
public:
    TPlayerList(QWidget* parent, TPlayerListModel& model);

    QString Path() const;
    void SetPath(const QString& path);

Q_SIGNALS:
    // A player was picked from the list (its path is in the field already).
    void PlayerPicked(int row);
};
