#include "ui/Application.h"

#include "ui/BoardAccessible.h"
#include "ui/LiveStatus.h"
#include "ui/PlayerList.h"
#include "ui/ScoreGraph.h"

#include <QAccessible>
#include <QLibraryInfo>
#include <QMessageBox>

#include <exception>

namespace {

void ShowError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, "Ошибка", text, QMessageBox::Ok);
    box.exec();
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("flipfield");
    // No display name: the window system would add it to every caption.
    setApplicationVersion(FLIPFIELD_VERSION);
    setDesktopFileName("flipfield");
    // What screen readers find where Qt's own description falls short: the
    // board's cells, the live status, the players dialog's library fields,
    // the graph of the game.
    QAccessible::installFactory(BoardAccessibleFactory);
    QAccessible::installFactory(LiveStatusAccessibleFactory);
    QAccessible::installFactory(PlayerListAccessibleFactory);
    QAccessible::installFactory(ScoreGraphAccessibleFactory);
    // The interface is Russian whatever the desktop's language. Without the
    // file (a Qt installed without its translations) the stock dialogs stay
    // in English; nothing else depends on it.
    if (QtTexts.load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&QtTexts);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowError("Неизвестная ошибка");
    }
    return false;
}

void ShowStartUpError(const char* description) {
    ShowError(QString("Извините, но в программе произошла ошибка, перезапустите программу.\r\nОписание ошибки: ") +
              QString::fromUtf8(description));
}
