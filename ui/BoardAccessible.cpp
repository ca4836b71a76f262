/*
 * Exposes the board grid to screen readers as an 8 x 8 accessible table whose 64 cells are
 * separate interfaces. The factory makes a TBoardTable for a TBoardGrid widget. The table creates
 * all cells the first time any child is asked for, registers them with QAccessible, and deletes
 * them in its destructor. A cell keeps only its table and index, so its name, focus, position and
 * press action read the grid afresh on every call. Table rows are the board's columns (letters),
 * and table columns are its rows (digits).
 */
#include "ui/BoardAccessible.h"

#include "ui/BoardGrid.h"

#include <QAccessible>

#include <vector>

namespace {

class TBoardCell;

class TBoardTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TBoardTable(TBoardGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~TBoardTable() override;

    TBoardGrid* Grid() const { return static_cast<TBoardGrid*>(widget()); }

    // --- QAccessibleInterface
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    int childCount() const override { return 64; }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override {
        if (!Grid()->hasFocus())
            return nullptr;
        const Square square = Grid()->FocusSquare();
        return child(TBoardGrid::CellIndexOf(square.Row, square.Column));
    }

    // --- QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        return row >= 0 && row < 8 && column >= 0 && column < 8 ? child(row * 8 + column) : nullptr;
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    // Table rows are the lines A-H, table columns the squares 1-8.
    QString columnDescription(int column) const override { return QString(QChar('1' + column)); }
    int columnCount() const override { return 8; }
    QString rowDescription(int row) const override { return QString(QChar('A' + row)); }
    int rowCount() const override { return 8; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // Holds one id per cell once the first child() call has filled it; it is empty before then. It
    // is mutable because that filling happens in a const method.
    mutable std::vector<QAccessible::Id> Cells;  // made on first use, owned by QAccessible's cache
};

class TBoardCell : public QAccessibleInterface,
                   public QAccessibleTableCellInterface,
                   public QAccessibleActionInterface {
public:
    // Index is tableRow * 8 + tableColumn. That is Column() * 8 + Row(), matching cellAt and
    // rowIndex/columnIndex.
    TBoardCell(TBoardTable* table, int index) : Table(table), Index(index) {}

    // The Board's square: the table row is its column (letter), the table
    // column its row (digit).
    int Row() const { return Index % 8; }
    int Column() const { return Index / 8; }

    // --- QAccessibleInterface
    bool isValid() const override { return Table->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Table->window(); }
    QAccessibleInterface* parent() const override { return Table; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    // Only the name carries content; it is read from the grid on each call, so it follows the
    // board without any change events.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return Table->Grid()->CellText(Row(), Column());
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Row() runs along x and Column() along y, as in childAt. The rectangle skips the one-pixel
    // outline at the square's top left, so its side is SquarePitch - 1.
    QRect rect() const override {
        const TBoardGrid* grid = Table->Grid();
        const QPoint corner = grid->mapToGlobal(QPoint(SquarePitch * Row() + 1, SquarePitch * Column() + 1));
        return {corner, QSize(SquarePitch - 1, SquarePitch - 1)};
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    // The focused state is set only while the grid itself has keyboard focus, and only for the
    // cell on the grid's focus square.
    QAccessible::State state() const override {
        QAccessible::State state;
        TBoardGrid* grid = Table->Grid();
        state.focusable = true;
        if (grid->hasFocus()) {
            const Square square = grid->FocusSquare();
            state.focused = square.Row == Row() && square.Column == Column();
        }
        if (!grid->isVisible())
            state.invisible = true;
        return state;
    }
    // A cell offers only the table-cell and action interfaces; every other type yields null.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // --- QAccessibleTableCellInterface
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return Index % 8; }
    int rowIndex() const override { return Index / 8; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return Table; }

    // --- QAccessibleActionInterface: pressing a cell plays it, as a click.
    QStringList actionNames() const override { return {pressAction()}; }
    // Any action name other than press is ignored, as is a grid that has no OnPlay handler.
    void doAction(const QString& name) override {
        TBoardGrid* grid = Table->Grid();
        if (name == pressAction() && grid->OnPlay)
            grid->OnPlay(Row(), Column());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TBoardTable* Table;
    int Index;
};

// The cells were registered with QAccessible and are owned by its cache, so they must be removed
// through QAccessible by id rather than deleted directly.
TBoardTable::~TBoardTable() {
    for (QAccessible::Id id : Cells)
        QAccessible::deleteAccessibleInterface(id);
}

// An index outside 0-63 returns null before the cells are made. On the first valid call all 64
// cells are registered at once, so later calls only look up an id.
QAccessibleInterface* TBoardTable::child(int index) const {
    if (index < 0 || index >= 64)
        return nullptr;
    if (Cells.empty())
        for (int i = 0; i < 64; ++i)
            Cells.push_back(QAccessible::registerAccessibleInterface(
                new TBoardCell(const_cast<TBoardTable*>(this), i)));
    return QAccessible::accessibleInterface(Cells[std::size_t(index)]);
}

// The parent check rejects a TBoardCell that belongs to another board's table. The index is
// computed from the cell's square through CellIndexOf, the same mapping that focusChild and
// childAt use.
int TBoardTable::indexOfChild(const QAccessibleInterface* child) const {
    const auto* cell = dynamic_cast<const TBoardCell*>(child);
    if (!cell || cell->parent() != this)
        return -1;
    return TBoardGrid::CellIndexOf(cell->Row(), cell->Column());
}

QAccessibleInterface* TBoardTable::childAt(int x, int y) const {
    const QPoint point = Grid()->mapFromGlobal(QPoint(x, y));
    if (!Grid()->rect().contains(point))
        return nullptr;
    // Both coordinates are clamped to 7, so a point inside the widget but beyond the last square
    // still maps to an edge cell instead of an index past 63.
    const int row = std::min(7, point.x() / SquarePitch), column = std::min(7, point.y() / SquarePitch);
    return child(TBoardGrid::CellIndexOf(row, column));
}

}  // namespace

// Any other class name, a null object, or a non-widget object yields null, which leaves Qt to its
// own description.
QAccessibleInterface* BoardAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TBoardGrid") && object && object->isWidgetType())
        return new TBoardTable(static_cast<TBoardGrid*>(object));
    return nullptr;
}
