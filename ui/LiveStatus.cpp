#include "ui/LiveStatus.h"

#include <QAccessibleWidget>

TLiveStatus::TLiveStatus(QWidget* parent, const QString& text) : QWidget(parent) {
    setObjectName("Announcement");
    setAccessibleName(text);
    resize(1, 1);
}

void TLiveStatus::Say(const QString& text) {
    if (text != accessibleName())
        SayAgain(text);
}

void TLiveStatus::SayAgain(const QString& text) {
    setAccessibleName(text);
    ++Count;
    // Shown anew: its showing state comes on again, and a screen reader
    // speaks the notification with its name. Hidden and shown at once, it
    // is never found hidden.
    if (isVisible()) {
        hide();
        show();
    }
}

QAccessibleInterface* LiveStatusAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TLiveStatus") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}
