#include "ui/Application.h"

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
    setApplicationDisplayName("Реверси");
    setApplicationVersion(FLIPFIELD_VERSION);
    setDesktopFileName("flipfield");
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
