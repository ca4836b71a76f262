#pragma once
// "О программе": what the program is, its version and build date, the
// author's addresses as links (when there are some), and the machine's total and free physical
// memory, the free figure refreshed every second while the box is open.
//
// Controls carry their names as object names ("Version", "L2", "L4", "L5").
// FormShow runs once, from the first showEvent; a test driving the box
// through TMessenger::DialogHook calls it itself.

#include "platform/PhysicalMemory.h"

#include "ui/FormDialog.h"
#include <QTimer>
#include <QUrl>

#include <functional>

class QLabel;
class TAssets;
class TMessenger;

class TAB : public TFormDialog {
    Q_OBJECT

public:
    // messenger is taken for the common dialog signature; the box shows no
    // message of its own. The author's addresses are the build's
    // (ui/CMakeLists.txt); a row whose address is empty is left out.
    TAB(QWidget* parent, TMessenger& messenger, const TAssets& assets,
        const QString& email = QString::fromUtf8(FLIPFIELD_AUTHOR_EMAIL),
        const QString& webSite = QString::fromUtf8(FLIPFIELD_WEB_SITE));

    // Where the figures come from (the system by default); tests give their own.
    std::function<bool(TPhysicalMemory&)> ReadMemory = QueryPhysicalMemory;
    // Opens a link with the desktop's default handler; the result is not
    // looked at: a link nobody handles simply does nothing.
    std::function<void(const QUrl&)> OpenUrl;

    // The program's version as four numbers, padded with zeros ("1.0.0.0").
    static QString FourPartVersion(const QString& version);
    void UpdateFreeMemory();

protected:
    // Starts the refresh and fills both memory lines.
    void OnFormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* MakeLink(const QString& text, const QUrl& target, const char* name, const char* tip);
    static void SetHover(QLabel* link, bool hovered);

    QLabel* L4 = nullptr;
    QLabel* L5 = nullptr;
    QTimer Refresh;
};
