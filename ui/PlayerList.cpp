#include "ui/PlayerList.h"

#include "ui/PathNames.h"

#include <QLineEdit>

#include <algorithm>

void TPlayerListModel::Add(const TCataloguedPlayer& player, int order) {
    const auto place = std::upper_bound(Players.begin(), Players.end(), order,
                                        [](int value, const auto& entry) { return value < entry.first; });
    const int row = int(place - Players.begin());
    Players.insert(place, {order, player});
    auto* item = new QStandardItem(QString::fromStdString(PlayerTitle(player)));
    item->setToolTip(PathText(player.Path));
    item->setEditable(false);
    insertRow(row, item);
}

const TCataloguedPlayer* TPlayerListModel::Player(int row) const {
    return row >= 0 && row < int(Players.size()) ? &Players[std::size_t(row)].second : nullptr;
}

QVariant TPlayerListModel::data(const QModelIndex& index, int role) const {
    // An editable combo box puts a line's edit text into its field.
    if (role == Qt::EditRole)
        if (const TCataloguedPlayer* player = Player(index.row()))
            return PathText(player->Path);
    return QStandardItemModel::data(index, role);
}

TPlayerList::TPlayerList(QWidget* parent, TPlayerListModel& model) : QComboBox(parent) {
    setEditable(true);
    setModel(&model);
    // Typing a path neither adds a line nor is completed into a title.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // Without it the first player found would replace the path shown.
    setPlaceholderText(QString::fromUtf8("Путь к библиотеке"));
    lineEdit()->setPlaceholderText(placeholderText());
    setCurrentIndex(-1);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(24);
    connect(this, &QComboBox::activated, this, [this](int row) {
        // The field shows the path, also when the same line is picked again.
        if (const auto* player = static_cast<TPlayerListModel*>(this->model())->Player(row))
            SetPath(PathText(player->Path));
        Q_EMIT PlayerPicked(row);
    });
}

QString TPlayerList::Path() const { return lineEdit()->text(); }

void TPlayerList::SetPath(const QString& path) { lineEdit()->setText(path); }
