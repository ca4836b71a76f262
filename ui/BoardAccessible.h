#pragma once
// What a screen reader finds on the board: a table of 8 x 8 cells, each
// named by its square as the move list writes it and what lies there ("E:3,
// белая фишка", "D:6, пусто, можно ходить"); the focused cell follows the
// keyboard's focus square, and a cell's press action plays it.

#include <QAccessibleWidget>

class QObject;
class QString;

// For QAccessible::installFactory: the board's table, null for anything else.
QAccessibleInterface* BoardAccessibleFactory(const QString& className, QObject* object);
