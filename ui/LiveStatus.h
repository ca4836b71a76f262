#pragma once
// What the window tells a screen reader away from the focus: the move just
// played, the game's notices, a refused square, the side to move of a new
// game. Qt 6.4's AT-SPI bridge drops the Alert event and has no announcement
// event, and a screen reader ignores a name change away from the focus; what
// it does speak unasked is an object with the notification role as it is
// shown. So the text is the name of such an object, shown anew each time it
// is to be said. It has a name from the start, and a text is said only when
// it differs from the last one, unless the user asked again (SayAgain).
//
// One pixel, drawn in no colour: it is for the ear only.

#include <QString>
#include <QWidget>

class QAccessibleInterface;
class QObject;

class TLiveStatus : public QWidget {
    Q_OBJECT
public:
    TLiveStatus(QWidget* parent, const QString& text);

    QString Text() const { return accessibleName(); }
    // Says text unless it is what was said last.
    void Say(const QString& text);
    // Says text also when it was said last: the user asked again.
    void SayAgain(const QString& text);
    // How many times something was said.
    int Said() const { return Count; }

private:
    int Count = 0;
};

// For QAccessible::installFactory: the notification, null for anything else.
QAccessibleInterface* LiveStatusAccessibleFactory(const QString& className, QObject* object);
