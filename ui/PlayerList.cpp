#include "ui/PlayerList.h"

#include "ui/PathNames.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>

namespace {

const char* const NoPathHint = "Путь к библиотеке с алгоритмом работы компьютера";

// Qt's own combo box is named by its text on Linux: the field would be read
// as its title or a path. This one keeps the name it was given, its text
// being the value; its children are Qt's: the list, then the text field.
class TPlayerListAccessible : public QAccessibleWidget {
public:
    explicit TPlayerListAccessible(TPlayerList* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    TPlayerList* List() const { return static_cast<TPlayerList*>(widget()); }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value)
            return List()->currentText();
        return QAccessibleWidget::text(type);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = List()->view()->isVisible();
        state.editable = true;
        return state;
    }
    int childCount() const override { return 2; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(List()->view());
        if (index == 1)
            return QAccessible::queryAccessibleInterface(List()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        if (child->object() == List()->view())
            return 0;
        if (child->object() == List()->lineEdit())
            return 1;
        return -1;
    }
    QStringList actionNames() const override { return QStringList{showMenuAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override {
        if (name == showMenuAction())
            List()->showPopup();
        else
            QAccessibleWidget::doAction(name);
    }
};

}  // namespace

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

int TPlayerListModel::RowOf(const QString& path) const {
    for (std::size_t row = 0; row < Players.size(); ++row)
        if (PathText(Players[row].second.Path) == path)
            return int(row);
    return -1;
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
    Describe();
    connect(this, &QComboBox::activated, this, [this](int row) {
        // Also when the same line is picked again: the field may have been
        // typed over meanwhile.
        if (const auto* player = static_cast<TPlayerListModel*>(this->model())->Player(row)) {
            Chosen = PathText(player->Path);
            ShowTitle(QString::fromStdString(PlayerTitle(*player)));
            Describe();
        }
        Q_EMIT PlayerPicked(row);
    });
    // What is typed is a path.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        Chosen = text;
        Describe();
    });
}

void TPlayerList::SetPath(const QString& path) {
    Chosen = path;
    const int row = static_cast<TPlayerListModel*>(model())->RowOf(path);
    setCurrentIndex(row);
    lineEdit()->setText(row >= 0 ? itemText(row) : path);
    Describe();
}

void TPlayerList::ShowTitle(const QString& title) { lineEdit()->setText(title); }

void TPlayerList::Describe() {
    const QString tip = Chosen.isEmpty() ? QString::fromUtf8(NoPathHint) : Chosen;
    for (QWidget* field : {static_cast<QWidget*>(this), static_cast<QWidget*>(lineEdit())}) {
        field->setToolTip(tip);
        // Qt tells screen readers of every description set, also the same.
        if (field->accessibleDescription() != Chosen)
            field->setAccessibleDescription(Chosen);
    }
}

QAccessibleInterface* PlayerListAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TPlayerList") && object && object->isWidgetType())
        return new TPlayerListAccessible(static_cast<TPlayerList*>(object));
    return nullptr;
}

QString PlayerTitleOf(const QString& path, const TLibraryInformation& information) {
    TCataloguedPlayer player;
    player.Path = PathBytes(path);
    player.FileName = QFileInfo(path).fileName().toStdString();
    player.Information = information;
    return QString::fromStdString(PlayerTitle(player));
}
